# End-to-end runs of the game's own scenes, one CTest test per case of each script.
set(DRIFT_RACE_E2E_CASES
  autopilot_race_books_its_result
  second_race_adds_to_the_score_list
  escape_pauses_the_race_timer
)
foreach(case IN LISTS DRIFT_RACE_E2E_CASES)
  add_test(NAME e2e.race.${case} COMMAND bash "${CMAKE_SOURCE_DIR}/tests/e2e/race_e2e.sh" ${case})
  set_tests_properties(e2e.race.${case} PROPERTIES
    ENVIRONMENT "DRIFT=$<TARGET_FILE:drift>;DRIFT_ASSETS=${CMAKE_SOURCE_DIR}/assets;ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen"
    TIMEOUT 300)
endforeach()
