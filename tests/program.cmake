# The program tells a script when the player's progress did not reach the disk: exit code 3 and a
# last line saying so (nothing can be written under /proc).
add_test(NAME program_reports_an_unsaved_run
         COMMAND sh -c "out=$(\"$0\" --data-dir /proc/outpost-unwritable --seconds 0 2>&1); rc=$?; \
printf '%s\\n' \"$out\" | tail -n 1 | grep -q '^Not saved: the save record' && test $rc -eq 3"
                 $<TARGET_FILE:outpost>)
set_tests_properties(program_reports_an_unsaved_run PROPERTIES TIMEOUT 120)
