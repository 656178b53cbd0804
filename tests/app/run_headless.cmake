# frames 10, print timescale, print scene on a fresh data folder: exit 0 and the two lines; an unknown command
# exits 1 naming "-:1:".
string(RANDOM LENGTH 8 _suffix)
set(_data "${CMAKE_CURRENT_BINARY_DIR}/headless-data-${_suffix}")
file(WRITE "${_data}.script" "frames 10\nprint timescale\nprint scene\n")
execute_process(COMMAND ${EMULATOR} ${DOSSIER} --headless --data-dir ${_data} --script ${_data}.script
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT out MATCHES "^timescale 1\nscene [A-Za-z]+\n$")
  message(FATAL_ERROR "good script: rc=${rc}\nstdout:\n${out}\nstderr:\n${err}")
endif()
file(WRITE "${_data}.bad" "no-such-command\n")
execute_process(COMMAND ${EMULATOR} ${DOSSIER} --headless --data-dir ${_data} --script -
                INPUT_FILE ${_data}.bad RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 1 OR NOT err MATCHES "-:1: ")
  message(FATAL_ERROR "unknown command: rc=${rc}\nstderr:\n${err}")
endif()
file(REMOVE_RECURSE ${_data})
file(REMOVE ${_data}.script ${_data}.bad)
