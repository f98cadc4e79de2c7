# The game's folder as the program uses it, run by run.

# One run at a time: a second run on the folder another live run holds names that run's process
# and exits 4 without touching anything; once the first has ended, the folder is free again.
add_test(NAME program_refuses_a_folder_another_run_holds
         COMMAND sh -c "d=$(mktemp -d); \"$0\" --data-dir \"$d/game\" --seconds 86400 --log-level error & p=$!; \
for i in $(seq 300); do grep -qx \"$p\" \"$d/game/outpost.lock\" 2>/dev/null && break; sleep 0.1; done; \
out=$(\"$0\" --data-dir \"$d/game\" --seconds 0 2>&1); rc=$?; kill $p; wait $p; \
after=$(\"$0\" --data-dir \"$d/game\" --seconds 0 --log-level error 2>&1); rc2=$?; rm -rf \"$d\"; \
printf '%s\\n' \"$out\" | grep -q \"in use by process $p\" && test $rc -eq 4 && test $rc2 -eq 0 \
|| { echo \"exit $rc: $out / then $rc2: $after\"; exit 1; }"
                 $<TARGET_FILE:outpost>)
set_tests_properties(program_refuses_a_folder_another_run_holds PROPERTIES TIMEOUT 120)

# A file-size limit makes the writes fail into the "Not saved" report, rather than end the process.
add_test(NAME program_reports_a_write_past_the_file_size_limit
         COMMAND sh -c "d=$(mktemp -d); out=$(ulimit -f 0; \"$0\" --data-dir \"$d\" --seconds 0 2>&1); rc=$?; \
rm -rf \"$d\"; printf '%s\\n' \"$out\" | tail -n 1 | grep -q '^Not saved: the save record' && test $rc -eq 3 \
|| { echo \"exit $rc: $out\"; exit 1; }"
                 $<TARGET_FILE:outpost>)
set_tests_properties(program_reports_a_write_past_the_file_size_limit PROPERTIES TIMEOUT 120)

# A run as another user who may not read the player's record leaves it, writes nothing, and says
# so (exit 3). Needs root to become that user; skipped otherwise.
add_test(NAME program_leaves_a_record_this_user_may_not_read
         COMMAND sh -c "test $(id -u) -eq 0 || exit 77; command -v setpriv >/dev/null || exit 77; \
d=$(mktemp -d); chmod 0755 \"$d\"; mkdir -m 0777 \"$d/game\"; printf 'progress' > \"$d/game/filessaveAndLoad.Json\"; \
chmod 0600 \"$d/game/filessaveAndLoad.Json\"; \
out=$(cd / && setpriv --reuid=65534 --regid=65534 --clear-groups \"$0\" --data-dir \"$d/game\" --seconds 0 2>&1); rc=$?; \
left=$(ls -A \"$d/game\" | tr '\\n' ' '); kept=$(cat \"$d/game/filessaveAndLoad.Json\"); rm -rf \"$d\"; \
printf '%s\\n' \"$out\" | tail -n 1 | grep -q '^Not saved:' && test $rc -eq 3 && test \"$kept\" = progress \
&& test \"$left\" = 'filessaveAndLoad.Json outpost.lock ' || { echo \"exit $rc: $out; left: $left\"; exit 1; }"
                 $<TARGET_FILE:outpost>)
set_tests_properties(program_leaves_a_record_this_user_may_not_read PROPERTIES TIMEOUT 120 SKIP_RETURN_CODE 77)
