# Runs the autopilot in the window, off screen on the fixed frame clock, as it runs headless:
# `outpost --window --screenshot FILE --autopilot lose --missions 2` on a record at the tank
# mission, where a player who never fires loses the tank. Both missions must be played from the
# map and fail, their lines printed, the level kept, and the last frame written.
include(${CMAKE_CURRENT_LIST_DIR}/autopilot_support.cmake)
outpost_fresh_data_folder()
outpost_record_on_level(8 0)
set(shot "${WORK}/last-frame.png")
outpost_run(ARGS --window --screenshot ${shot} --autopilot lose --missions 2 --seed 1 --data-dir ${DATA}
                 --log-level warning)
message(STATUS "${out}")
foreach(n 1 2)
  if(NOT out MATCHES "mission ${n}: level 8, failed, kills [0-9]+")
    message(FATAL_ERROR "no failed mission ${n} on level 8 in the output:\n${out}\n${err}")
  endif()
endforeach()
if(out MATCHES "mission 3:")
  message(FATAL_ERROR "more than the two missions asked for:\n${out}")
endif()
if(NOT EXISTS ${shot})
  message(FATAL_ERROR "no screenshot at ${shot}")
endif()
outpost_read_record(record)
string(JSON index GET "${record}" currentLevelIndex)
if(NOT index EQUAL 8)
  message(FATAL_ERROR "level index ${index} after two lost missions, not 8")
endif()
