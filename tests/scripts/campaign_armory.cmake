# The campaign from a fresh record played by the novice for -DMISSIONS missions with one seed
# (-DSEED), once spending its money in the armory between missions and once not: with the armory
# it must win the last level within the budget and fail fewer missions than without it.
include(${CMAKE_CURRENT_LIST_DIR}/autopilot_support.cmake)
set(RUNS ${WORK})
foreach(run armory plain)
  set(WORK "${RUNS}/${run}")
  outpost_fresh_data_folder()
  set(extra "")
  if(run STREQUAL "armory")
    set(extra --armory)
  endif()
  outpost_run(NO_ERRORS PREFIX "${run}: "
              ARGS --autopilot win --skill novice --missions ${MISSIONS} ${extra} --seed ${SEED} --data-dir ${DATA}
                   --log-level warning)
  string(REGEX MATCHALL "mission [0-9]+: level [0-9]+, failed" lost "${out}")
  list(LENGTH lost failed_${run})
  string(REGEX MATCH "mission ([0-9]+): level 14, complete" last "${out}")
  set(finished_${run} "${CMAKE_MATCH_1}")
  message(STATUS "${run}: ${failed_${run}} of ${MISSIONS} missions failed; the last level first won in mission '${finished_${run}}'")
endforeach()
if(NOT finished_armory)
  message(FATAL_ERROR "with the armory the novice did not win the last level within ${MISSIONS} missions")
endif()
if(NOT failed_armory LESS failed_plain)
  message(FATAL_ERROR "the armory did not help: ${failed_armory} missions failed with it, ${failed_plain} without")
endif()
