# What the scripts that run the `outpost` program share: a fresh data folder, a run checked for its
# exit and logged errors, and the save record read back. OUTPOST and WORK come from the test.

# Empties WORK and names the game's folder in it: DATA (what `--data-dir` takes), FILES (the data
# folder inside it) and SAVE, the record's file. SAVE follows SaveAndLoad::SavePath: the record's
# name appended to the data folder's path without a separator, so it lies in DATA; every run that
# reads the record fails when the program wrote it anywhere else.
macro(outpost_fresh_data_folder)
  file(REMOVE_RECURSE ${WORK})
  file(MAKE_DIRECTORY ${WORK})
  set(DATA "${WORK}/data")
  set(FILES "${DATA}/files")
  set(SAVE "${FILES}saveAndLoad.Json")
endmacro()

# Runs `outpost ARGS...` and sets `out` and `err` in the caller. A non-zero exit fails the script;
# with NO_ERRORS, so does an error in the log. PREFIX opens the failure messages.
function(outpost_run)
  cmake_parse_arguments(run "NO_ERRORS" "PREFIX" "ARGS" ${ARGN})
  execute_process(COMMAND ${OUTPOST} ${run_ARGS} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code EQUAL 0)
    message(FATAL_ERROR "${run_PREFIX}the autopilot exited with ${code}:\n${out}\n${err}")
  endif()
  if(run_NO_ERRORS AND (err MATCHES "\\[error\\]" OR out MATCHES "\\[error\\]"))
    message(FATAL_ERROR "${run_PREFIX}an error was logged:\n${out}\n${err}")
  endif()
  set(out "${out}" PARENT_SCOPE)
  set(err "${err}" PARENT_SCOPE)
endfunction()

# Reads the save record at SAVE into `var`; a missing record fails the script.
function(outpost_read_record var)
  if(NOT EXISTS ${SAVE})
    message(FATAL_ERROR "no save record at ${SAVE}")
  endif()
  file(READ ${SAVE} record)
  set(${var} "${record}" PARENT_SCOPE)
endfunction()

# A fresh record, as the program writes it at a first run of `seconds`, moved on to `level` with
# that many levels before it unlocked, as a player's progress would leave it. Sets `record` (the
# record as written) and `unlocked` in the caller.
function(outpost_record_on_level level seconds)
  execute_process(COMMAND ${OUTPOST} --seconds ${seconds} --data-dir ${DATA} --log-level error RESULT_VARIABLE code)
  if(NOT code EQUAL 0 OR NOT EXISTS ${SAVE})
    message(FATAL_ERROR "the first run wrote no record (exit ${code})")
  endif()
  file(READ ${SAVE} record)
  math(EXPR unlocked "${level} + 1")
  string(JSON record SET "${record}" currentLevelIndex ${level})
  string(JSON record SET "${record}" levelUnlocked ${unlocked})
  file(WRITE ${SAVE} "${record}")
  set(record "${record}" PARENT_SCOPE)
  set(unlocked "${unlocked}" PARENT_SCOPE)
endfunction()
