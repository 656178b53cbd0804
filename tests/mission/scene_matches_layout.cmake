# Runs MAKE_LEVEL on LAYOUT into OUT and fails unless OUT equals SCENE byte for byte.
execute_process(COMMAND "${MAKE_LEVEL}" "${LAYOUT}" "${OUT}" RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "make_level failed (${rc}): ${err}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files "${SCENE}" "${OUT}" RESULT_VARIABLE differs)
if(differs)
  message(FATAL_ERROR "${SCENE} is not what ${LAYOUT} gives (see ${OUT}); rerun make_level")
endif()
