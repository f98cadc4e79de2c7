# One level of the campaign played from the map by the autopilot (-DMODE, default win) with a fixed
# seed, from the record a player reaching it would have (-DLEVEL, that many levels unlocked), and
# the record checked afterwards:
#   win:  completed, the reward inside the level's range, the index on (after the last level: a
#         random earlier level with its log line), one more level unlocked;
#   revive: holds fire until the player falls, takes the revive, then completes it as win.
# No error may be logged.
if(NOT MODE)
  set(MODE win)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/autopilot_support.cmake)
outpost_fresh_data_folder()
outpost_record_on_level(${LEVEL} 0)

outpost_run(NO_ERRORS ARGS --autopilot ${MODE} --missions 1 --seed 1 --data-dir ${DATA} --log-level info)
string(REGEX MATCHALL "mission 1: [^\n]*" line "${out}")
message(STATUS "${line}")
outpost_read_record(after)
string(JSON money GET "${after}" currentMoney)
string(JSON index GET "${after}" currentLevelIndex)
string(JSON nowUnlocked GET "${after}" levelUnlocked)
message(STATUS "record after: money ${money}, index ${index}, unlocked ${nowUnlocked}")

if(NOT out MATCHES "mission 1: level ${LEVEL}, complete")
  message(FATAL_ERROR "level ${LEVEL} was not completed:\n${out}\n${err}")
endif()
# The revive mode fires only once it has fallen: kills show that the fall and the revive came.
if(MODE STREQUAL "revive" AND out MATCHES "mission 1: level ${LEVEL}, complete, kills 0,")
  message(FATAL_ERROR "the player never fell, so nothing was revived:\n${out}")
endif()
# trunc(4 x (r + 0.3 L)) for r from 451 to 552.
math(EXPR low "(4 * (4510 + 3 * ${LEVEL})) / 10")
math(EXPR high "(4 * (5520 + 3 * ${LEVEL})) / 10")
if(money LESS low OR money GREATER high)
  message(FATAL_ERROR "the reward ${money} is outside ${low}..${high}")
endif()
math(EXPR next "${LEVEL} + 1")
math(EXPR nextUnlocked "${unlocked} + 1")
if(NOT nowUnlocked EQUAL nextUnlocked)
  message(FATAL_ERROR "${nowUnlocked} levels unlocked, expected ${nextUnlocked}")
endif()
if(next EQUAL 15)
  # The last level wraps to a random earlier one (never the last) and says so.
  if(index GREATER 13 OR NOT "${out}${err}" MATCHES "REACH MAX LEVEL, RANDOM LEVEL INDEX: ${index}")
    message(FATAL_ERROR "after the last level: index ${index}, no wrap line:\n${out}")
  endif()
elseif(NOT index EQUAL next)
  message(FATAL_ERROR "index ${index} after the level, expected ${next}")
endif()
