// SPDX-License-Identifier: MIT
// C's standard output writes past the streams that the trace counts.
#include <cstdio>

int main()
{
	std::printf("hello\n");
	return 0;
}
