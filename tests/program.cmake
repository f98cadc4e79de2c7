# The program tells a script when the player's progress did not reach the disk: exit code 3 and a
# last line saying so (nothing can be written under /proc).
add_test(NAME program_reports_an_unsaved_run
         COMMAND sh -c "out=$(\"$0\" --data-dir /proc/outpost-unwritable --seconds 0 2>&1); rc=$?; \
printf '%s\\n' \"$out\" | tail -n 1 | grep -q '^Not saved: the save record' && test $rc -eq 3"
                 $<TARGET_FILE:outpost>)
set_tests_properties(program_reports_an_unsaved_run PROPERTIES TIMEOUT 120)

# A headless run never loads the window's libraries: they come in with outpost-window.so, and only
# for --window (the dynamic loader's own list of what it loads is read).
add_test(NAME program_headless_loads_no_window_library
         COMMAND sh -c "libs=$(LD_DEBUG=libs \"$0\" --data-dir \"$1\" --seconds 0.1 2>&1 | grep 'calling init:'); \
test -n \"$libs\" && ! printf '%s\\n' \"$libs\" | grep -Eiq 'SDL|libGL|libOpenGL|libEGL|pulse|X11|outpost-window'"
                 $<TARGET_FILE:outpost> ${CMAKE_CURRENT_BINARY_DIR}/headless-libs-data/)
set_tests_properties(program_headless_loads_no_window_library PROPERTIES TIMEOUT 120)
