# End-to-end runs of the real `drift` executable: one CTest test per case of a script.
#   drift_e2e_cases(SCRIPT hud.sh PREFIX e2e.hud. CASES a b ... [ENVIRONMENT VAR=value ...] [PROPERTIES ...])
# registers e2e.hud.a running `bash tests/e2e/hud.sh a`, with the binary, the assets and the
# headless drivers in its environment (and the extra ENVIRONMENT), a 300 s timeout and the
# extra test PROPERTIES.
function(drift_e2e_cases)
  cmake_parse_arguments(E2E "" "SCRIPT;PREFIX" "CASES;ENVIRONMENT;PROPERTIES" ${ARGN})
  set(environment "DRIFT=$<TARGET_FILE:drift>" "DRIFT_ASSETS=${CMAKE_SOURCE_DIR}/assets" "ALSOFT_DRIVERS=null"
                  "SDL_VIDEODRIVER=offscreen" ${E2E_ENVIRONMENT})
  foreach(case IN LISTS E2E_CASES)
    add_test(NAME ${E2E_PREFIX}${case} COMMAND bash "${CMAKE_SOURCE_DIR}/tests/e2e/${E2E_SCRIPT}" ${case})
    set_tests_properties(${E2E_PREFIX}${case} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 300 ${E2E_PROPERTIES})
  endforeach()
endfunction()

# The executable itself (e2e.sh): the command line, the profile, bad content.
set(DRIFT_E2E_CASES
  scenes_lists_build_order
  prefs_tool_round_trip
  prefs_reset_moves_database_aside
  damaged_profile_is_moved_aside
  second_game_on_profile_is_refused
  headless_run_stops_after_seconds
  script_expectations_pass_and_fail
  bad_scene_names_file_and_place
  missing_data_asset_stops_with_reason
  broken_car_template_stops_with_reason
)
drift_e2e_cases(SCRIPT e2e.sh PREFIX e2e. CASES ${DRIFT_E2E_CASES})
include("${CMAKE_SOURCE_DIR}/tests/e2e/GameEndToEnd.cmake" OPTIONAL)
include("${CMAKE_SOURCE_DIR}/tests/e2e/UpgradesEndToEnd.cmake" OPTIONAL)
