# The game starts on a machine without a JDK: the executable does not link libjvm (it loads it at run time,
# for --host jvm only).
execute_process(COMMAND ldd ${DOSSIER} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ldd ${DOSSIER}: rc=${rc}\n${err}")
endif()
if(out MATCHES "libjvm")
  message(FATAL_ERROR "${DOSSIER} links libjvm:\n${out}")
endif()
