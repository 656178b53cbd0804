# Physics cost per frame with 10, 50 and 200 NPCs in an arena (docs/PERFORMANCE.md, section Physics).
dossier_add_bench(physics_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/physics_bench.cpp LIBS dossier_physics)
