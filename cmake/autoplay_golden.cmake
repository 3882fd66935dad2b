# Plays one headless autoplay run with a given seed and compares its table with the expected one.
# The run goes through the pointer, ray casts and camera, so any drift in the scene shows here.
set(script ${CMAKE_CURRENT_BINARY_DIR}/autoplay-${SEED}.kvs)
file(WRITE ${script} "${COMMANDS}\n")
execute_process(COMMAND ${CONSOLE} --seed ${SEED} --utc 2026-01-01T08:00:00Z --assets ${ASSETS}
                        --script ${script}
                OUTPUT_VARIABLE actual RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "autoplay with seed ${SEED} failed (${rc}):\n${actual}")
endif()
if(DEFINED ENV{KORVANNE_UPDATE_GOLDEN})
  file(WRITE ${EXPECTED} "${actual}")
  return()
endif()
file(READ ${EXPECTED} expected)
if(NOT actual STREQUAL expected)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/autoplay-${SEED}.actual "${actual}")
  message(FATAL_ERROR "autoplay with seed ${SEED} differs from ${EXPECTED}; output in "
                      "${CMAKE_CURRENT_BINARY_DIR}/autoplay-${SEED}.actual "
                      "(set KORVANNE_UPDATE_GOLDEN=1 to accept)")
endif()
