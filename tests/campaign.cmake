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
# The campaign can be lost. A player who never fires loses every level (falling, or on the tank
# mission losing the tank), the first one not before 45 s; a fall on the first level is revived and
# the level won.
foreach(level RANGE 0 14)
  set(min_seconds 0)
  if(level EQUAL 0)
    set(min_seconds 45)
  endif()
  add_test(NAME campaign_lose_level_${level}
           COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DLEVEL=${level} -DMIN_SECONDS=${min_seconds}
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/campaign/lose_${level}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/campaign_lose.cmake)
  set_tests_properties(campaign_lose_level_${level} PROPERTIES TIMEOUT 300)
endforeach()
add_test(NAME campaign_revive_level_0
         COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DLEVEL=0 -DMODE=revive
                 -DWORK=${CMAKE_CURRENT_BINARY_DIR}/campaign/revive_0
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/campaign_level.cmake)
set_tests_properties(campaign_revive_level_0 PROPERTIES TIMEOUT 300)
# The novice (a person's pace, starter gun, no upgrades) wins the first three levels on seeds 1-5;
# from level 5 on it fails at least a third of its first attempts; with the armory it finishes the
# campaign within 60 missions and fails fewer than without. Each win takes 60-240 game seconds.
foreach(level 0 1 2)
  add_test(NAME campaign_novice_wins_level_${level}
           COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DLEVELS=${level} "-DSEEDS=1;2;3;4;5" -DGOAL=win
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/campaign/novice_${level}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/campaign_novice.cmake)
  set_tests_properties(campaign_novice_wins_level_${level} PROPERTIES TIMEOUT 300)
endforeach()
add_test(NAME campaign_novice_fails_a_third_from_level_5
         COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> "-DLEVELS=5;6;7;8;9;10;11;12;13;14"
                 "-DSEEDS=1;2;3;4;5" -DGOAL=thirds -DWORK=${CMAKE_CURRENT_BINARY_DIR}/campaign/novice_later
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/campaign_novice.cmake)
set_tests_properties(campaign_novice_fails_a_third_from_level_5 PROPERTIES TIMEOUT 900)
foreach(seed 1 2 3)
  add_test(NAME campaign_novice_armory_seed_${seed}
           COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DSEED=${seed} -DMISSIONS=60
                   -DWORK=${CMAKE_CURRENT_BINARY_DIR}/campaign/novice_armory_${seed}
                   -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/campaign_armory.cmake)
  set_tests_properties(campaign_novice_armory_seed_${seed} PROPERTIES TIMEOUT 900)
endforeach()
