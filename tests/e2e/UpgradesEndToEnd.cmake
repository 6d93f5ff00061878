# A car's stored parts (upgrades_e2e.sh): raced with them on, day and night, and stored choices
# that name nothing. Screenshots stay in upgrade-shots/.
set(DRIFT_UPGRADE_E2E_CASES
  kitted_car_races_with_its_parts
  bad_stored_choices_leave_the_template_look
)
foreach(case IN LISTS DRIFT_UPGRADE_E2E_CASES)
  add_test(NAME e2e.upgrades.${case} COMMAND bash "${CMAKE_SOURCE_DIR}/tests/e2e/upgrades_e2e.sh" ${case})
  set_tests_properties(e2e.upgrades.${case} PROPERTIES
    ENVIRONMENT "DRIFT=$<TARGET_FILE:drift>;DRIFT_ASSETS=${CMAKE_SOURCE_DIR}/assets;ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen;DRIFT_SHOTS=${CMAKE_BINARY_DIR}/upgrade-shots"
    TIMEOUT 300)
endforeach()
