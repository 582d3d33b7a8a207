# SPDX-License-Identifier: MIT
"""The tracer's part of the benchmark, which bench.cpp runs:

    python3 tracer.py WEB_BUILD SOURCE...

Times the rewriter (trace/rewriter/watch.py) on each SOURCE with the
compile command of the web build in WEB_BUILD, as a teacher's page makes
its copies, on two cores of this machine: a class's laptop. Each source
is traced 3 times, in turn with the others; the report gives each one's
median wall time. Over the goal of 2 s for any of them, it says so on
standard error and exits with status 3, a goal missed."""

import os
import pathlib
import statistics
import subprocess
import sys
import tempfile
import time

HERE = pathlib.Path(__file__).resolve().parent
REWRITER = HERE.parent / "trace" / "rewriter" / "watch.py"
sys.path.insert(0, str(HERE.parent / "trace" / "tests"))
from oracle import compile_command  # noqa: E402 (the web build's command, as the judgement takes it)

ROUNDS = 3
GOAL_S = 2.0


def main(web, *sources):
    command = compile_command(pathlib.Path(web))
    if command is None:
        sys.exit(f"tracer.py: {web} has no watched copy in its compile_commands.json")
    cores = sorted(os.sched_getaffinity(0))[:2]
    os.sched_setaffinity(0, cores)  # the rewriter and clang inherit it
    times = {source: [] for source in sources}
    with tempfile.TemporaryDirectory() as scratch:
        out = pathlib.Path(scratch)
        for _ in range(ROUNDS):
            for source in sources:
                start = time.perf_counter()
                traced = subprocess.run([sys.executable, REWRITER, source, out / "copy.cpp", out / "copy.hpp",
                                         out / "copy.json", *command], capture_output=True, text=True)
                times[source].append(time.perf_counter() - start)
                if traced.returncode != 0 and "is not supported by the trace" not in traced.stderr:
                    sys.exit(f"tracer.py: the rewriter failed on {source}:\n{traced.stderr}")
    print(f"the rewriter on {len(sources)} sources, the web build's command, on {len(cores)} cores, "
          f"median of {ROUNDS} runs")
    medians = {source: statistics.median(runs) for source, runs in times.items()}
    for source, seconds in sorted(medians.items(), key=lambda item: -item[1]):
        print(f"  {pathlib.Path(source).name:<28} {seconds * 1000:8.0f} ms")
    slowest = max(medians, key=medians.get)
    print(f"  slowest: {pathlib.Path(slowest).name}, {medians[slowest]:.2f} s (goal: {GOAL_S:.0f} s)")
    if medians[slowest] > GOAL_S:
        print(f"the rewriter took {medians[slowest]:.2f} s on {slowest}, over {GOAL_S:.0f} s", file=sys.stderr)
        return 3
    return 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
