# The campaign, played by the autopilot through the map under whatever build this is. Each level is
# its own case, so they run in parallel; then determinism, a soak of the whole campaign with three
# more seeds, and a revive on the air mission.
foreach(level RANGE 0 14)
  add_test(NAME campaign_level_${level}
           COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DLEVEL=${level}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/campaign/level_${level}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/campaign_level.cmake)
  set_tests_properties(campaign_level_${level} PROPERTIES TIMEOUT 300)
endforeach()
add_test(NAME campaign_determinism
         COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DSAME=1 -DMISSIONS=3
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/campaign/determinism
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/campaign_runs.cmake)
foreach(seed 2 3 4)
  add_test(NAME campaign_soak_seed_${seed}
           COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DSEEDS=${seed} -DMISSIONS=15
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/campaign/soak_${seed}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/campaign_runs.cmake)
endforeach()
set_tests_properties(campaign_determinism campaign_soak_seed_2 campaign_soak_seed_3 campaign_soak_seed_4
                     PROPERTIES TIMEOUT 600)
# A fall on the air mission, the revive taken, and the mission won. (The tank mission's failure
# when nobody fires is autopilot_lose_tank_mission, in autopilot.cmake.)
add_test(NAME campaign_revive_level_4
         COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DLEVEL=4 -DMODE=revive
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/campaign/revive_4
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/campaign_level.cmake)
set_tests_properties(campaign_revive_level_4 PROPERTIES TIMEOUT 300)
