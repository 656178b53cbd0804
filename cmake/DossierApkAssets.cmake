# dossier_stage_apk_assets(TARGET OUT): a target that stages the game's assets into OUT as the APK packs them
# (cmake/stage_apk_assets.cmake), again whenever an asset changes.
function(dossier_stage_apk_assets target out)
  file(GLOB_RECURSE assets CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
  set(script ${CMAKE_SOURCE_DIR}/cmake/stage_apk_assets.cmake)
  add_custom_command(OUTPUT ${out}/dossier-assets.txt
                     COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/assets -DOUT=${out} -P ${script}
                     DEPENDS ${assets} ${script})
  add_custom_target(${target} ${ARGN} DEPENDS ${out}/dossier-assets.txt)
endfunction()
