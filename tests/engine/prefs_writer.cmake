# The child that the preference store's crash test kills mid-write; the test finds it by its built path.
add_executable(prefs_writer ${CMAKE_CURRENT_LIST_DIR}/prefs_writer_main.cpp)
target_link_libraries(prefs_writer PRIVATE dossier_engine)
add_dependencies(engine_tests prefs_writer)
target_compile_definitions(engine_tests PRIVATE DOSSIER_PREFS_WRITER="$<TARGET_FILE:prefs_writer>"
                                                DOSSIER_TEST_EMULATOR="${CMAKE_CROSSCOMPILING_EMULATOR}")
