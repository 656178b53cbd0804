# The stored form's serializer against the pugixml-based reference; see docs/PERFORMANCE.md.
dossier_add_bench(serializer_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/serializer_bench.cpp
                  ${CMAKE_CURRENT_SOURCE_DIR}/reference_serializer.cpp LIBS dossier_core PkgConfig::PUGIXML)
