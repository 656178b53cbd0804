# Frames per second in a 1280x720 window (run under Xvfb: docs/PERFORMANCE.md, section Window).
if(TARGET dossier_backend_sdl)
  dossier_add_bench(window_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/window_bench.cpp LIBS dossier_app dossier_backend_sdl)
endif()
