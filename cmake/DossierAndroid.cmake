# The Android library, after every folder has joined: libmain.so, which SDL's Android activity loads after
# libSDL2.so and whose SDL_main (app/android_main.cpp) runs the game; the bridge's JNI_OnLoad
# (platform/android) must be in it, since the Java runtime calls it when it loads the library. Beside it, the
# APK's assets staged for the Gradle project (cmake/stage_apk_assets.cmake).
add_library(main SHARED ${CMAKE_SOURCE_DIR}/app/android_main.cpp ${CMAKE_SOURCE_DIR}/app/main.cpp)
# The desktop's main runs as a function here; SDL_main calls it (SDL's own renaming of main stays out).
set_source_files_properties(${CMAKE_SOURCE_DIR}/app/main.cpp PROPERTIES COMPILE_DEFINITIONS
                            "main=DossierMain;SDL_MAIN_HANDLED")
target_link_libraries(main PRIVATE dossier_app SDL2::SDL2 GLESv3 EGL log android)
# The window backend comes with dossier_app (linked in, no module) once its folder builds one here (it draws
# with GLES 3.0 on Android).
target_link_options(main PRIVATE "LINKER:--undefined=JNI_OnLoad")

set(DOSSIER_APK_ASSETS ${CMAKE_BINARY_DIR}/apk-assets CACHE PATH "where the APK's assets are staged")
include(DossierApkAssets)
dossier_stage_apk_assets(apk_assets ${DOSSIER_APK_ASSETS} ALL)
