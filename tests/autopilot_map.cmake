# The whole game through the map: two missions from a fresh data folder, with the armory visit
# between them, checked against the save record the run leaves.
add_test(NAME autopilot_win_two_missions_through_the_map
         COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/autopilot_map
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/autopilot_map_check.cmake)
set_tests_properties(autopilot_win_two_missions_through_the_map PROPERTIES TIMEOUT 300)
