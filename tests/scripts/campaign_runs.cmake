# Whole runs of the autopilot from a fresh data folder through the map, with the armory between
# missions. -DSEEDS lists the seeds to run (-DMISSIONS missions each); each run must complete every
# mission without an error logged. With -DSAME (a seed) the first two runs use that seed and must
# leave the same record and print the same position trace, and a run with a different seed a
# different trace.
include(${CMAKE_CURRENT_LIST_DIR}/autopilot_support.cmake)
set(RUNS ${WORK})

function(play seed tag)
  set(WORK "${RUNS}/${tag}")
  outpost_fresh_data_folder()
  outpost_run(NO_ERRORS PREFIX "seed ${seed}: "
              ARGS --autopilot win --missions ${MISSIONS} --armory --seed ${seed} --trace --data-dir ${DATA}
                   --log-level warning)
  string(REGEX MATCHALL "mission [0-9]+: [^\n]*" lines "${out}")
  string(REPLACE ";" "\n" shown "${lines}")
  message(STATUS "seed ${seed}:\n${shown}")
  string(REGEX MATCHALL "mission [0-9]+: level [0-9]+, complete" done "${out}")
  list(LENGTH done n)
  if(NOT n EQUAL MISSIONS)
    message(FATAL_ERROR "seed ${seed}: ${n} of ${MISSIONS} missions completed:\n${out}")
  endif()
  string(REGEX MATCH "Position trace: [0-9a-f]+" trace "${out}")
  outpost_read_record(record)
  set(trace_${tag} "${trace}" PARENT_SCOPE)
  set(record_${tag} "${record}" PARENT_SCOPE)
endfunction()

if(SAME)
  play(${SAME} first)
  play(${SAME} second)
  math(EXPR other "${SAME} + 1")
  play(${other} other)
  message(STATUS "traces: ${trace_first} / ${trace_second} / ${trace_other} (seed ${other})")
  if(NOT trace_first OR NOT trace_first STREQUAL trace_second)
    message(FATAL_ERROR "the same seed gave different traces: ${trace_first} and ${trace_second}")
  endif()
  if(NOT record_first STREQUAL record_second)
    message(FATAL_ERROR "the same seed left different records:\n${record_first}\n${record_second}")
  endif()
  if(trace_other STREQUAL trace_first)
    message(FATAL_ERROR "seed ${other} gave the same trace as seed ${SAME}")
  endif()
endif()
foreach(seed ${SEEDS})
  play(${seed} seed_${seed})
endforeach()
