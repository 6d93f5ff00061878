# End-to-end runs of the real `drift` executable, one CTest test per case of e2e.sh.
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
foreach(case IN LISTS DRIFT_E2E_CASES)
  add_test(NAME e2e.${case} COMMAND bash "${CMAKE_SOURCE_DIR}/tests/e2e/e2e.sh" ${case})
  set_tests_properties(e2e.${case} PROPERTIES
    ENVIRONMENT "DRIFT=$<TARGET_FILE:drift>;DRIFT_ASSETS=${CMAKE_SOURCE_DIR}/assets;ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen"
    TIMEOUT 300)
endforeach()
include("${CMAKE_SOURCE_DIR}/tests/e2e/GameEndToEnd.cmake" OPTIONAL)
include("${CMAKE_SOURCE_DIR}/tests/e2e/UpgradesEndToEnd.cmake" OPTIONAL)
