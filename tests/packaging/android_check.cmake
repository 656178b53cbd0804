# Configuring with DOSSIER_ANDROID but without the Android NDK stops at once, before any compiler is tried,
# with a message naming what is missing: no toolchain file, one that does not exist, one that is not the
# NDK's; and a file in an NDK's place that sets up no Android is refused once project() has read it.
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/fake-ndk/build/cmake")
file(WRITE "${WORK}/fake-ndk/source.properties" "Pkg.Desc = Android NDK\nPkg.Revision = 26.1.10909125\n")
file(WRITE "${WORK}/fake-ndk/build/cmake/android.toolchain.cmake" "# stands in for the NDK's file\n")

set(cases
    "no toolchain|-Wno-dev|no NDK toolchain file was given"
    "missing toolchain|-DCMAKE_TOOLCHAIN_FILE=${WORK}/nowhere.cmake|does not exist"
    "another toolchain|-DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/aarch64-linux-gnu.cmake|is not the Android NDK's"
    "an NDK's file that sets up no Android|-DCMAKE_TOOLCHAIN_FILE=${WORK}/fake-ndk/build/cmake/android.toolchain.cmake|set up Linux, not Android")
set(n 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 name)
  list(GET parts 1 option)
  list(GET parts 2 expected)
  math(EXPR n "${n} + 1")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE}" -B "${WORK}/build-${n}" -G Ninja -DDOSSIER_ANDROID=ON
                          ${option}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  string(REGEX REPLACE "[ \n]+" " " err "${err}")  # CMake wraps long messages
  if(rc EQUAL 0 OR NOT err MATCHES "${expected}")
    message(FATAL_ERROR "${name}: expected a failure naming '${expected}'; rc=${rc}\n${out}\n${err}")
  endif()
  # The first three stop before project() looks for a compiler.
  if(n LESS 4 AND out MATCHES "compiler identification")
    message(FATAL_ERROR "${name}: a compiler was tried before the NDK was checked\n${out}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
