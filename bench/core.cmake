# The save manager's durable Save against raw write + fsync, and the sixteen saves of UnlockAllLevels; see
# docs/PERFORMANCE.md.
dossier_add_bench(core_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/core_bench.cpp LIBS dossier_core)
