# Installs BUILD_DIR into WORK/prefix, moves the prefix to WORK/moved (so nothing points back at the install
# path), checks the layout, then runs the moved game headless to the main menu. The source tree's assets stay
# where they are: a broken installed build list must make the run fail, which shows the game reads the
# installed assets and not the source tree's. A cross build's game runs through EMULATOR.
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND ${CMAKE_COMMAND} --install "${BUILD_DIR}" --prefix "${WORK}/prefix"
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${err}")
endif()
file(RENAME "${WORK}/prefix" "${WORK}/moved")
set(root "${WORK}/moved")
set(assets "${root}/share/dossier/assets")

foreach(file bin/dossier share/dossier/assets/scenes/build.json share/dossier/java/dossier-host.jar
        share/applications/dossier.desktop share/icons/hicolor/256x256/apps/dossier.png)
  if(NOT EXISTS "${root}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()
if(EXISTS "${assets}/java")
  message(FATAL_ERROR "the Java host sources were installed with the assets")
endif()
file(READ "${root}/share/applications/dossier.desktop" entry)
if(NOT entry MATCHES "\nExec=dossier\n" OR NOT entry MATCHES "\nIcon=dossier\n")
  message(FATAL_ERROR "the desktop entry does not start the game with its icon:\n${entry}")
endif()

file(WRITE "${WORK}/menu.scn" "until-scene MainMenu\nprint scene\n")
# Runs the moved game with `env` (cmake -E env arguments) and `ARGN`; sets out, err and rc.
function(run_game env)
  execute_process(COMMAND ${CMAKE_COMMAND} -E env --unset=DOSSIER_ASSETS ${env} ${EMULATOR} "${root}/bin/dossier"
                          --headless --data-dir "${WORK}/data" ${ARGN} --script "${WORK}/menu.scn"
                  RESULT_VARIABLE code OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr)
  set(rc ${code} PARENT_SCOPE)
  set(out "${stdout}" PARENT_SCOPE)
  set(err "${stderr}" PARENT_SCOPE)
endfunction()
function(expect_menu what)
  if(NOT rc EQUAL 0 OR NOT out STREQUAL "scene MainMenu\n")
    message(FATAL_ERROR "${what}: rc=${rc}\nstdout:\n${out}\nstderr:\n${err}")
  endif()
endfunction()
function(expect_failure what folder)
  if(rc EQUAL 0 OR NOT err MATCHES "${folder}")
    message(FATAL_ERROR "${what}: expected a failure naming ${folder}; rc=${rc}\nstderr:\n${err}")
  endif()
endfunction()

run_game("")
expect_menu("installed game")

# The installed window module is the one loaded: SDL inside it answers for an unknown video driver, and once it
# is broken the failure names it, though the build tree's module is intact.
if(WINDOW_MODULE)
  if(NOT EXISTS "${root}/${WINDOW_MODULE}")
    message(FATAL_ERROR "not installed: ${WINDOW_MODULE}")
  endif()
  function(expect_window_error what pattern)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env SDL_VIDEODRIVER=no-such-driver ${EMULATOR} "${root}/bin/dossier"
                            --data-dir "${WORK}/data" --screenshot "${WORK}/shot.png"
                    RESULT_VARIABLE code ERROR_VARIABLE stderr OUTPUT_QUIET)
    if(NOT code EQUAL 1 OR NOT stderr MATCHES "--screenshot needs a window: ${pattern}")
      message(FATAL_ERROR "${what}: expected an error matching ${pattern}; rc=${code}\nstderr:\n${stderr}")
    endif()
  endfunction()
  expect_window_error("installed window module" "no display: no-such-driver not available")
  file(WRITE "${root}/${WINDOW_MODULE}" "not a library")
  expect_window_error("broken installed window module" "cannot load the window module ${root}/${WINDOW_MODULE}")
endif()

# The installed assets are the ones read: break them and the run fails, though the source tree is intact.
file(COPY "${assets}/" DESTINATION "${WORK}/spare")
file(WRITE "${assets}/scenes/build.json" "{")
run_game("")
expect_failure("broken installed build list" "${assets}/scenes/build.json")
# An explicit folder beats the installed one; a wrong one is reported, not replaced.
run_game("DOSSIER_ASSETS=${WORK}/spare")
expect_menu("DOSSIER_ASSETS")
run_game("" --assets-dir "${WORK}/spare")
expect_menu("--assets-dir")
run_game("" --assets-dir "${WORK}/nowhere")
expect_failure("--assets-dir to nothing" "${WORK}/nowhere")

# A portable copy: the assets beside the binary.
file(REMOVE_RECURSE "${root}/share/dossier/assets")
file(RENAME "${WORK}/spare" "${root}/bin/assets")
run_game("")
expect_menu("assets beside the binary")
file(WRITE "${root}/bin/assets/scenes/build.json" "{")
run_game("")
expect_failure("broken build list beside the binary" "${root}/bin/assets/scenes/build.json")

file(REMOVE_RECURSE "${WORK}")
