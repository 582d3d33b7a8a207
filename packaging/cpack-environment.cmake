# SPDX-License-Identifier: MIT
# Read by cpack before it packs. The programs it strips (strip stamps a
# Windows program anew) and the archives it writes take their times from
# SOURCE_DATE_EPOCH, here the release time; a zip holds local times, so the
# zone is UTC.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_RELEASE_TIME})
set(ENV{TZ} UTC)
# The packages go into a folder of their own (CPACK_RELEASE_FOLDER) in
# the package directory, which -B may set; CPack's scratch folder,
# _CPack_Packages, stays beside it.
set(CPACK_OUTPUT_FILE_PREFIX ${CPACK_PACKAGE_DIRECTORY}/${CPACK_RELEASE_FOLDER})
