# The GamePlay frame with and without the game's components, and the plain-Bullet yardstick, in one run
# (docs/PERFORMANCE.md, section Mission frame).
dossier_add_bench(mission_bench SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/mission_bench.cpp
                  LIBS dossier_app dossier_mission PkgConfig::BULLET)
