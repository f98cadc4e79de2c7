# The program through its command line: the window mode, the autopilot's data folder, what the summary prints.
# Leak checking is off where a window opens: the software OpenGL driver unloads itself before the
# check runs.
add_test(NAME window_autopilot_lose_two_missions
         COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/window_autopilot
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/window_autopilot_check.cmake)
set_tests_properties(window_autopilot_lose_two_missions PROPERTIES TIMEOUT 300
                     ENVIRONMENT "SDL_VIDEODRIVER=offscreen;ASAN_OPTIONS=detect_leaks=0")
# A window that could never be seen nor closed is refused in one line, exit 2.
add_test(NAME window_without_a_display_is_refused
         COMMAND sh -c "out=$(env -u DISPLAY -u WAYLAND_DISPLAY \"$0\" --window 2>&1); rc=$?; \
test $rc -eq 2 && test $(printf '%s\\n' \"$out\" | wc -l) -eq 1 && printf '%s\\n' \"$out\" | grep -q '^No display'"
                 $<TARGET_FILE:outpost>)
set_tests_properties(window_without_a_display_is_refused PROPERTIES TIMEOUT 60)
add_test(NAME autopilot_plays_on_a_fresh_folder
         COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/autopilot_fresh
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/autopilot_fresh_folder_check.cmake)
set_tests_properties(autopilot_plays_on_a_fresh_folder PROPERTIES TIMEOUT 300)
# A remote value that holds a line break and a forged log line is printed escaped in the summary,
# and kept as it came in the stored settings.
add_test(NAME summary_escapes_a_forged_remote_value
         COMMAND ${CMAKE_COMMAND} -DOUTPOST=$<TARGET_FILE:outpost> -DWORK=${CMAKE_CURRENT_BINARY_DIR}/forged_remote_value
                 -P ${CMAKE_CURRENT_SOURCE_DIR}/scripts/forged_remote_value_check.cmake)
set_tests_properties(summary_escapes_a_forged_remote_value PROPERTIES TIMEOUT 120)
