dossier_add_bench(save_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/save_bench.cpp LIBS dossier_core)
