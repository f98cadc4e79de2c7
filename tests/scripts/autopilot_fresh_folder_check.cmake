# The autopilot never plays on a person's own record: without --data-dir it plays on a fresh
# temporary folder, and leaves neither that folder nor anything in the default one behind.
# HOME and TMPDIR point into WORK, so both can be looked at.
include(${CMAKE_CURRENT_LIST_DIR}/autopilot_support.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/home ${WORK}/tmp)
set(ENV{HOME} ${WORK}/home)
set(ENV{TMPDIR} ${WORK}/tmp)
unset(ENV{XDG_DATA_HOME})
outpost_run(ARGS --autopilot win --missions 1 --seed 1 --log-level warning)
if(NOT out MATCHES "mission 1: level 0, complete")
  message(FATAL_ERROR "the mission was not played:\n${out}\n${err}")
endif()
file(GLOB_RECURSE left ${WORK}/home/* ${WORK}/tmp/*)
if(left)
  message(FATAL_ERROR "the autopilot left files behind: ${left}")
endif()
