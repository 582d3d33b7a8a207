# SPDX-License-Identifier: MIT
# Run by cpack once it has written its packages (CPACK_PACKAGE_FILES), to
# finish them as releases: the same bytes from every build of one source.
#
# Where CPack has no setting for it, strip-nondeterminism, which Debian's own
# packaging runs on what it builds, sets right what the machine left behind:
# in a zip, the member order, which CPack takes from the staging folder as
# the file system lists it, and the members' owner and group, which it takes
# from the packer; in the .deb, the modes of the ar members, which follow the
# umask. Both get the release time throughout.
#
# Beside a .deb go the source tarball that rebuilds it, and in the package
# folder a SHA256SUMS file, as sha256sum -c reads it. (The packages named in
# CPACK_PACKAGE_FILES are still in cpack's scratch folder; cpack copies them
# to CPACK_PACKAGE_DIRECTORY after this script.)
find_program(STRIP_NONDETERMINISM strip-nondeterminism)
if(NOT STRIP_NONDETERMINISM)
  message(FATAL_ERROR "strip-nondeterminism (Debian: strip-nondeterminism) is needed to make the packages reproducible")
endif()

set(artifacts ${CPACK_PACKAGE_FILES})
foreach(file IN LISTS CPACK_PACKAGE_FILES)
  if(file MATCHES "\\.zip$")
    set(type zip)
  elseif(file MATCHES "\\.deb$")
    set(type ar)
  else()
    continue()
  endif()
  execute_process(COMMAND ${STRIP_NONDETERMINISM} --type ${type} --normalizers +${type}
                          --timestamp ${CPACK_RELEASE_TIME} ${file} COMMAND_ERROR_IS_FATAL ANY)
  if(type STREQUAL "ar")
    # The source tarball: the project's files and nothing else, under one
    # top folder, sorted, owned by root, modes 0644 and 0755, all times the
    # release time. In a git work tree the files are those git tracks; in
    # an unpacked tarball, every file but the build trees.
    set(top ${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION})
    set(source ${CPACK_RELEASE_SOURCE_DIR})
    find_program(GIT git)
    if(GIT AND EXISTS ${source}/.git)
      execute_process(COMMAND ${GIT} -C ${source} -c core.quotePath=false ls-files
        OUTPUT_VARIABLE files COMMAND_ERROR_IS_FATAL ANY)
      string(REGEX REPLACE "\n$" "" files "${files}")
      string(REPLACE "\n" ";" files "${files}")
    else()
      file(GLOB_RECURSE files LIST_DIRECTORIES false RELATIVE ${source} ${source}/*)
      list(FILTER files EXCLUDE REGEX "^(\\.git|build|build-[^/]*)/")
    endif()
    list(SORT files)
    list(JOIN files "\n" listing)
    set(tarball ${CPACK_PACKAGE_DIRECTORY}/${top}.tar.gz)
    file(WRITE ${CPACK_TOPLEVEL_DIRECTORY}/source-files "${listing}\n")
    execute_process(
      COMMAND tar --create --file=- --format=ustar --owner=0 --group=0 --numeric-owner
              --mode=u+rw,go=rX,a-s --mtime=@${CPACK_RELEASE_TIME} --transform=s,^,${top}/,
              --directory=${source} --no-recursion --verbatim-files-from
              --files-from=${CPACK_TOPLEVEL_DIRECTORY}/source-files
      COMMAND gzip -9n
      OUTPUT_FILE ${tarball} COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND artifacts ${tarball})
  endif()
endforeach()

# One line a file, in the order of the names.
list(SORT artifacts COMPARE FILE_BASENAME)
set(sums "")
foreach(file IN LISTS artifacts)
  file(SHA256 ${file} hash)
  get_filename_component(name ${file} NAME)
  string(APPEND sums "${hash}  ${name}\n")
endforeach()
file(WRITE ${CPACK_PACKAGE_DIRECTORY}/SHA256SUMS "${sums}")
