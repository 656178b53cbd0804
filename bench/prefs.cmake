# Durable preference writes against raw write + fsync; see docs/PERFORMANCE.md.
dossier_add_bench(prefs_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/prefs_bench.cpp LIBS dossier_engine SQLite::SQLite3)
