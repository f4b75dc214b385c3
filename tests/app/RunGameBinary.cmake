# Runs the game headless for 5 frames into a fresh data directory and checks what it leaves.
file(REMOVE_RECURSE ${OUT})
execute_process(COMMAND ${GAME} --help RESULT_VARIABLE rc OUTPUT_VARIABLE help)
if(NOT rc EQUAL 0 OR NOT help MATCHES "--data-dir")
  message(FATAL_ERROR "--help failed (${rc}): ${help}")
endif()
execute_process(COMMAND ${GAME} --no-such-option RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "unknown option")
  message(FATAL_ERROR "a bad option must exit 2 with a message (${rc}): ${err}")
endif()
# A mistake in an input script stops the run before the game starts, naming its line.
file(WRITE ${OUT}/bad-script.txt "wait 3\njump 4 5\n")
execute_process(COMMAND ${GAME} --headless --data-dir ${OUT}/never --input-script ${OUT}/bad-script.txt
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 2 OR NOT err MATCHES "line 2: unknown command 'jump'" OR EXISTS ${OUT}/never/tessera.log)
  message(FATAL_ERROR "a bad input script must exit 2 before the game starts, naming its line (${rc}): ${err}")
endif()
execute_process(COMMAND ${GAME} --headless --data-dir ${OUT}/data --frames 5 --fixed-step 0.016666667
                        --screenshot ${OUT}/shot.png
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "headless run failed (${rc}): ${err}")
endif()
if(NOT EXISTS ${OUT}/shot.png)
  message(FATAL_ERROR "no screenshot written")
endif()
file(READ ${OUT}/shot.png header LIMIT 8 HEX)
if(NOT header STREQUAL "89504e470d0a1a0a")
  message(FATAL_ERROR "screenshot is not a PNG: ${header}")
endif()
if(NOT EXISTS ${OUT}/data/tessera.log)
  message(FATAL_ERROR "no log in the data directory")
endif()
# A folder where the preference file belongs: the game still reaches the menu, exits 0, says why in
# the log and leaves the folder alone.
file(MAKE_DIRECTORY ${OUT}/blocked/preferences.db)
execute_process(COMMAND ${GAME} --headless --data-dir ${OUT}/blocked --frames 3 --fixed-step 0.016666667
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT err MATCHES "Progress can't be saved")
  message(FATAL_ERROR "a run without a usable preference file must still start (${rc}): ${err}")
endif()
if(NOT IS_DIRECTORY ${OUT}/blocked/preferences.db)
  message(FATAL_ERROR "the folder in the preference file's place was touched")
endif()
