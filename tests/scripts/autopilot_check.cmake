# Runs `outpost --autopilot win --missions 1 --seed 1` on a fresh data folder. The mission line
# gives the kills, head shots, reward, the player's lowest hit points, the hits taken and the game
# seconds; the record shows level 0 completed: paid 1804 to 2208, the index moved to 1, two levels
# unlocked and isLevelUp set.
include(${CMAKE_CURRENT_LIST_DIR}/autopilot_support.cmake)
outpost_fresh_data_folder()
outpost_run(ARGS --autopilot win --missions 1 --seed 1 --data-dir ${DATA} --log-level warning)
message(STATUS "${out}")
if(NOT out MATCHES "mission 1: level 0, complete, kills [0-9]+, head shots [0-9]+, reward [0-9]+, lowest hp [0-9]+, hits [0-9]+, [0-9.]+ game seconds\n")
  message(FATAL_ERROR "no completed first mission in the output:\n${out}")
endif()
outpost_read_record(record)
string(JSON money GET "${record}" currentMoney)
string(JSON index GET "${record}" currentLevelIndex)
string(JSON unlocked GET "${record}" levelUnlocked)
string(JSON levelUp GET "${record}" isLevelUp)
if(money LESS 1804 OR money GREATER 2208)
  message(FATAL_ERROR "money ${money} is outside 1804..2208")
endif()
if(NOT index EQUAL 1 OR NOT unlocked EQUAL 2 OR NOT levelUp)
  message(FATAL_ERROR "record after the mission: index ${index}, unlocked ${unlocked}, isLevelUp ${levelUp}")
endif()
message(STATUS "record: money ${money}, index ${index}, unlocked ${unlocked}, isLevelUp ${levelUp}")
