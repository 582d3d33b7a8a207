# SPDX-License-Identifier: MIT
# cmake -DSOURCE=<folder> -DTARBALL=<file> -DTIME=<seconds> -P source-tarball.cmake
# Writes the source tarball: the project's files and nothing else, under
# one top folder named as the tarball, sorted, owned by root, modes 0644
# and 0755, all times the release time, compressed without a name or time.
# In a git work tree its files are those of the last commit, as committed,
# so that the tarball holds what a clone of that commit holds: a file that
# is new or changed but not committed is not in it, and the build says so.
# Elsewhere (an unpacked tarball) they are every file but the build trees.
cmake_path(GET TARBALL FILENAME name)
string(REGEX REPLACE "\\.tar\\.gz$" "" top "${name}")
set(scratch ${TARBALL}.files)
file(REMOVE_RECURSE ${scratch})
find_program(GIT git)
if(GIT AND EXISTS ${SOURCE}/.git)
  file(MAKE_DIRECTORY ${scratch})
  execute_process(COMMAND ${GIT} -C ${SOURCE} archive --format=tar HEAD
                  COMMAND tar -x -C ${scratch} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${GIT} -C ${SOURCE} status --porcelain --untracked-files=all
                  OUTPUT_VARIABLE changes COMMAND_ERROR_IS_FATAL ANY)
  if(changes)
    string(REGEX REPLACE "\n$" "" changes "${changes}")
    string(REPLACE "\n" "\n  " changes "${changes}")
    message(WARNING "The source tarball holds the last commit; these changes are not in it, "
                    "so it does not rebuild what this build made of them. Commit them, and package again:\n  ${changes}")
  endif()
  set(from ${scratch})
else()
  set(from ${SOURCE})
endif()
file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${from} ${from}/*)
list(FILTER files EXCLUDE REGEX "^(\\.git|build|build-[^/]*)/")
list(SORT files)
list(JOIN files "\n" listing)
file(WRITE ${TARBALL}.list "${listing}\n")
execute_process(
  COMMAND tar --create --file=- --format=ustar --owner=0 --group=0 --numeric-owner
          --mode=u+rw,go=rX,a-s --mtime=@${TIME} --transform=s,^,${top}/,
          --directory=${from} --no-recursion --verbatim-files-from --files-from=${TARBALL}.list
  COMMAND gzip -9n
  OUTPUT_FILE ${TARBALL} COMMAND_ERROR_IS_FATAL ANY)
file(REMOVE_RECURSE ${scratch} ${TARBALL}.list)
message(STATUS "CPack: - source tarball: ${TARBALL} generated.")
