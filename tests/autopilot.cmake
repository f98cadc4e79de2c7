# The end-to-end check: the autopilot plays the first mission on a fresh data folder, and the save
# record it leaves must show the level completed.
add_test(NAME autopilot_win_one_mission
         COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/autopilot_win
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/autopilot_check.cmake)
set_tests_properties(autopilot_win_one_mission PROPERTIES TIMEOUT 300)
# The other modes. A player who never fires loses every level (campaign_lose_level_*, in
# campaign.cmake); here the protected-tank mission, where the tank goes first.
function(outpost_autopilot_mode name mode level outcome gain_min gain_max index)
  add_test(NAME autopilot_${name}
           COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/autopilot_${name}
                   -DMODE=${mode} -DLEVEL=${level} -DOUTCOME=${outcome} -DGAIN_MIN=${gain_min}
                   -DGAIN_MAX=${gain_max} -DINDEX=${index}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/autopilot_mode_check.cmake)
  set_tests_properties(autopilot_${name} PROPERTIES TIMEOUT 300)
endfunction()
outpost_autopilot_mode(double_level_0 double 0 complete 3608 4416 1)
outpost_autopilot_mode(lose_tank_mission lose 8 failed 10 29 8)
# The novice draws its reaction times, aim errors and delays from the seed: the same seed plays the
# same three missions, another seed plays them differently.
add_test(NAME autopilot_novice_determinism
         COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DSAME=1 -DMISSIONS=3 -DSKILL=novice
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/autopilot_novice_determinism
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/campaign_runs.cmake)
set_tests_properties(autopilot_novice_determinism PROPERTIES TIMEOUT 600)
