# Physics plus kit per frame with 10, 50 and 200 NPCs in an arena (docs/PERFORMANCE.md, section Shooter kit).
dossier_add_bench(kit_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/kit_bench.cpp LIBS dossier_kit)
