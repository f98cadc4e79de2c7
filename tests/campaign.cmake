# The campaign, played by the autopilot through the map under whatever build this is. Each level is
# its own case, so they run in parallel; then the two failure paths, determinism, and a soak of the
# whole campaign with three more seeds.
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
# The failure of the tank mission when nobody fires, and a revive on the air mission.
foreach(row "lose;8" "revive;4")
  list(GET row 0 mode)
  list(GET row 1 level)
  add_test(NAME campaign_${mode}_level_${level}
           COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DLEVEL=${level} -DMODE=${mode}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/campaign/${mode}_${level}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/campaign_level.cmake)
  set_tests_properties(campaign_${mode}_level_${level} PROPERTIES TIMEOUT 300)
endforeach()
