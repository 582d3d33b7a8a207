# SPDX-License-Identifier: MIT
# Read by cpack before it packs. The programs it strips (strip stamps a
# Windows program anew) and the archives it writes take their times from
# SOURCE_DATE_EPOCH, here the release time; a zip holds local times, so the
# zone is UTC.
set(ENV{SOURCE_DATE_EPOCH} ${CPACK_RELEASE_TIME})
set(ENV{TZ} UTC)
