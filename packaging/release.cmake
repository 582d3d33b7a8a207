# SPDX-License-Identifier: MIT
# Run by cpack once it has written its packages (CPACK_PACKAGE_FILES), to
# finish them as releases: the same bytes from every build of one source.
#
# Where CPack has no setting for it, strip-nondeterminism, which Debian's
# own packaging runs on what it builds, sets right what the machine left
# behind: in a zip, the member order, which CPack takes from the staging
# folder as the file system lists it, and the members' owner and group,
# which it takes from the packer; in the .deb, the modes of the ar members,
# which follow the umask. Both get the release time throughout.
#
# Beside a .deb goes the source tarball that rebuilds it (source-tarball.cmake),
# and beside every artifact a checksum file of its own, <artifact>.sha256,
# as sha256sum --check reads it: the checksums of artifacts from different
# builds can then lie in one folder. (The packages named in
# CPACK_PACKAGE_FILES are still in cpack's scratch folder; cpack copies them
# to CPACK_OUTPUT_FILE_PREFIX after this script.)
find_program(STRIP_NONDETERMINISM strip-nondeterminism)
if(NOT STRIP_NONDETERMINISM)
  message(FATAL_ERROR "strip-nondeterminism (Debian: strip-nondeterminism) is needed to make the packages reproducible")
endif()

set(folder ${CPACK_OUTPUT_FILE_PREFIX})
file(MAKE_DIRECTORY ${folder})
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
  set(artifacts ${file})
  if(type STREQUAL "ar")
    set(tarball ${folder}/${CPACK_PACKAGE_NAME}-${CPACK_PACKAGE_VERSION}.tar.gz)
    execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${CPACK_RELEASE_SOURCE_DIR} -DTARBALL=${tarball}
                            -DTIME=${CPACK_RELEASE_TIME} -P ${CMAKE_CURRENT_LIST_DIR}/source-tarball.cmake
                    COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND artifacts ${tarball})
  endif()
  foreach(artifact IN LISTS artifacts)
    file(SHA256 ${artifact} hash)
    cmake_path(GET artifact FILENAME name)
    file(WRITE ${folder}/${name}.sha256 "${hash}  ${name}\n")
    message(STATUS "CPack: - checksum: ${folder}/${name}.sha256 generated.")
  endforeach()
endforeach()
