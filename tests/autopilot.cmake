# The end-to-end check: the autopilot plays the first mission on a fresh data folder, and the save
# record it leaves must show the level completed.
add_test(NAME autopilot_win_one_mission
         COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/autopilot_win
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/autopilot_check.cmake)
set_tests_properties(autopilot_win_one_mission PROPERTIES TIMEOUT 300)
