# Third-party libraries. The desktop build takes them all from Debian 12's archive (scripts/install-deps.sh
# installs them); the Android build takes the game's own from DOSSIER_ANDROID_PREFIX, where they were built
# with the NDK (docs/ANDROID.md), and needs no test, benchmark or JVM library.
if(DOSSIER_ANDROID)
  set(DOSSIER_ANDROID_PREFIX "" CACHE PATH "the NDK builds of Bullet, pugixml, SQLite, glm, nlohmann-json, stb")
  if(NOT IS_DIRECTORY "${DOSSIER_ANDROID_PREFIX}")
    message(FATAL_ERROR "DOSSIER_ANDROID needs -DDOSSIER_ANDROID_PREFIX=<folder> holding Bullet, pugixml, SQLite, "
                        "glm, nlohmann-json and stb built with the NDK for ${ANDROID_ABI} (docs/ANDROID.md)")
  endif()
  list(APPEND CMAKE_FIND_ROOT_PATH ${DOSSIER_ANDROID_PREFIX})
  # pkg-config must see the Android builds only, never the host's .pc files.
  set(ENV{PKG_CONFIG_LIBDIR} "${DOSSIER_ANDROID_PREFIX}/lib/pkgconfig:${DOSSIER_ANDROID_PREFIX}/share/pkgconfig")
  set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
endif()

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm CONFIG REQUIRED)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

if(DOSSIER_ANDROID)
  # stb is headers only here (the engine compiles the decoder it needs).
  find_path(DOSSIER_STB_INCLUDE stb/stb_image.h REQUIRED)
  add_library(PkgConfig::STB INTERFACE IMPORTED)
  target_include_directories(PkgConfig::STB INTERFACE ${DOSSIER_STB_INCLUDE})
  # JNI's headers from the NDK; the VM is the app's, handed over through JNI_OnLoad.
  find_package(JNI REQUIRED)
  find_package(SDL2 CONFIG REQUIRED)
  return()
endif()

pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)

# SQLite linked in where Debian ships its archive: inside the shared library, SQLite's calls to its own
# exported functions go through the PLT, and a preference write measured about a fifth more CPU time that way
# (docs/PERFORMANCE.md, "Preference store"). A copy linked in no longer follows the system's SQLite security
# updates: a distribution's package turns this off and takes the shared library.
option(DOSSIER_LINK_SQLITE_IN "Link SQLite's static archive into the game where there is one" ON)
if(DOSSIER_LINK_SQLITE_IN)
  find_library(DOSSIER_SQLITE_ARCHIVE NAMES libsqlite3.a)
  if(DOSSIER_SQLITE_ARCHIVE)
    set_target_properties(SQLite::SQLite3 PROPERTIES IMPORTED_LOCATION ${DOSSIER_SQLITE_ARCHIVE})
    set_property(TARGET SQLite::SQLite3 APPEND PROPERTY INTERFACE_LINK_LIBRARIES Threads::Threads
                                                        ${CMAKE_DL_LIBS} m)
  endif()
endif()
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

# JNI: CMake does not find Java 17 by itself; point it at the JDK that owns javac.
find_program(DOSSIER_JAVAC javac REQUIRED)
file(REAL_PATH ${DOSSIER_JAVAC} _javac_real)
get_filename_component(_jdk_bin ${_javac_real} DIRECTORY)
get_filename_component(JAVA_HOME ${_jdk_bin} DIRECTORY)
set(ENV{JAVA_HOME} ${JAVA_HOME})
find_package(Java 17 REQUIRED COMPONENTS Development)
find_package(JNI REQUIRED COMPONENTS JVM)
include(UseJava)

# A test program per folder; tests run from the source tree's assets.
function(dossier_add_test name)
  cmake_parse_arguments(T "JVM" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE DOSSIER_ASSETS_DIR="${DOSSIER_ASSETS_DIR}")
  if(T_JVM)
    gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  else()
    gtest_discover_tests(${name} PROPERTIES ENVIRONMENT "SDL_AUDIODRIVER=dummy")
  endif()
endfunction()
