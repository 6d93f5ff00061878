# A car's stored parts (upgrades_e2e.sh): raced with them on, day and night, each part judged
# from the picture, and stored choices that name nothing. Screenshots stay in upgrade-shots/.
set(DRIFT_UPGRADE_E2E_CASES
  kitted_car_races_with_its_parts
  parts_show_in_the_picture
  bad_stored_choices_leave_the_template_look
)
drift_e2e_cases(SCRIPT upgrades_e2e.sh PREFIX e2e.upgrades. CASES ${DRIFT_UPGRADE_E2E_CASES} ENVIRONMENT "DRIFT_SHOTS=${CMAKE_BINARY_DIR}/upgrade-shots")
