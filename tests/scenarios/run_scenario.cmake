# Runs one scenario test: DOSSIER (the executable), DATA_DIR (emptied first), SCRIPTS ('|'-separated, run in
# order with the same data folder); a cross build's executable runs through EMULATOR. Fails on a non-zero exit or when standard output differs from
# <script without .scn>.expected; the actual output is left next to the data folder for a diff.
string(REPLACE "|" ";" scripts "${SCRIPTS}")
# Further options of the executable for a test that needs them (--host jvm), from the test's environment.
separate_arguments(options UNIX_COMMAND "$ENV{DOSSIER_SCENARIO_OPTIONS}")
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
foreach(script ${scripts})
  get_filename_component(stem "${script}" NAME_WE)
  get_filename_component(folder "${script}" DIRECTORY)
  execute_process(COMMAND ${EMULATOR} "${DOSSIER}" --headless ${options} --data-dir "${DATA_DIR}"
                          --script "${script}"
                  OUTPUT_VARIABLE actual ERROR_VARIABLE diagnostics RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${stem}: exit ${rc}\n${diagnostics}\n--- standard output ---\n${actual}")
  endif()
  file(READ "${folder}/${stem}.expected" expected)
  if(NOT actual STREQUAL expected)
    file(WRITE "${DATA_DIR}.${stem}.actual" "${actual}")
    message(FATAL_ERROR "${stem}: output differs from ${stem}.expected (actual in ${DATA_DIR}.${stem}.actual)\n"
                        "--- expected ---\n${expected}\n--- actual ---\n${actual}")
  endif()
endforeach()
