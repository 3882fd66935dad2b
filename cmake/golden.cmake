# Replays one console script and compares its output with the .out file beside it.
get_filename_component(dir ${SCRIPT} DIRECTORY)
get_filename_component(name ${SCRIPT} NAME_WE)
set(expected_file ${dir}/${name}.out)
set(args --echo --seed 42 --utc 2026-01-01T08:00:00Z --assets ${ASSETS} --script ${SCRIPT})
if(EXISTS ${dir}/${name}.datadir)
  # Two runs over one data directory: the second sees what the first stored.
  set(tmp ${CMAKE_CURRENT_BINARY_DIR}/golden-${name})
  file(REMOVE_RECURSE ${tmp})
  list(APPEND args --data-dir ${tmp})
endif()
execute_process(COMMAND ${CONSOLE} ${args} OUTPUT_VARIABLE actual RESULT_VARIABLE rc)
if(EXISTS ${dir}/${name}.second.kvs)
  execute_process(COMMAND ${CONSOLE} --echo --seed 42 --utc 2026-01-02T08:00:00Z --assets ${ASSETS}
                          --data-dir ${tmp} --script ${dir}/${name}.second.kvs
                  OUTPUT_VARIABLE second RESULT_VARIABLE rc2)
  string(APPEND actual "=== restart ===\n${second}")
endif()
if(DEFINED ENV{KORVANNE_UPDATE_GOLDEN})
  file(WRITE ${expected_file} "${actual}")
  return()
endif()
file(READ ${expected_file} expected)
# UserIds are fresh at every start. (CMake regexes have no {n} counts.)
string(REGEX REPLACE "[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]-[0-9a-f][0-9a-f][0-9a-f][0-9a-f]-[0-9a-f][0-9a-f][0-9a-f][0-9a-f]-[0-9a-f][0-9a-f][0-9a-f][0-9a-f]-[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]" "<uuid>" actual "${actual}")
string(REGEX REPLACE "[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]-[0-9a-f][0-9a-f][0-9a-f][0-9a-f]-[0-9a-f][0-9a-f][0-9a-f][0-9a-f]-[0-9a-f][0-9a-f][0-9a-f][0-9a-f]-[0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f][0-9a-f]" "<uuid>" expected "${expected}")
if(NOT actual STREQUAL expected)
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/golden-${name}.actual "${actual}")
  message(FATAL_ERROR "golden run ${name} differs from ${expected_file}; output in "
                      "${CMAKE_CURRENT_BINARY_DIR}/golden-${name}.actual "
                      "(set KORVANNE_UPDATE_GOLDEN=1 to accept)")
endif()
