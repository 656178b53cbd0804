# Before project(): DOSSIER_ANDROID needs the Android NDK's toolchain file. Without it, stop at once and say
# what is missing and how to give it, before any compiler is tried.
set(_how "configure with -DCMAKE_TOOLCHAIN_FILE=<NDK>/build/cmake/android.toolchain.cmake -DANDROID_ABI=arm64-v8a \
-DANDROID_PLATFORM=android-24 (docs/ANDROID.md)")
if(NOT CMAKE_TOOLCHAIN_FILE)
  if(DEFINED ENV{ANDROID_NDK_HOME})
    set(_hint " ANDROID_NDK_HOME is $ENV{ANDROID_NDK_HOME}.")
  else()
    set(_hint " ANDROID_NDK_HOME is not set either.")
  endif()
  message(FATAL_ERROR "DOSSIER_ANDROID needs the Android NDK, and no NDK toolchain file was given.${_hint}\n"
                      "Install the NDK and ${_how}.")
endif()
get_filename_component(_toolchain "${CMAKE_TOOLCHAIN_FILE}" ABSOLUTE)
if(NOT EXISTS "${_toolchain}")
  message(FATAL_ERROR "DOSSIER_ANDROID: the toolchain file ${_toolchain} does not exist; ${_how}.")
endif()
# An NDK names itself in source.properties at its top, two folders above build/cmake/.
get_filename_component(_ndk "${_toolchain}/../../.." ABSOLUTE)
set(_ndk_desc "")
if(EXISTS "${_ndk}/source.properties")
  file(STRINGS "${_ndk}/source.properties" _ndk_desc REGEX "^Pkg.Desc *= *Android NDK")
endif()
if(NOT _ndk_desc)
  message(FATAL_ERROR "DOSSIER_ANDROID: ${_toolchain} is not the Android NDK's toolchain file (no NDK's "
                      "source.properties at ${_ndk}); ${_how}.")
endif()
# Phones run arm64; an NDK left to itself would pick 32-bit ARM.
if(NOT ANDROID_ABI)
  set(ANDROID_ABI arm64-v8a CACHE STRING "the Android ABI to build for")
endif()
if(NOT ANDROID_PLATFORM)
  set(ANDROID_PLATFORM android-24 CACHE STRING "the lowest Android API level the library runs on")
endif()
