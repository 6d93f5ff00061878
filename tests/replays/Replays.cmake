# The golden recorded runs (goldens.txt): each is played back by the real binary and must give
# the recorded pose every second and the recorded result. scripts/rerecord-replays.sh records
# them again when a change of driving is meant.
file(STRINGS "${CMAKE_SOURCE_DIR}/tests/replays/goldens.txt" DRIFT_GOLDEN_LINES REGEX "^[a-z]")
foreach(line IN LISTS DRIFT_GOLDEN_LINES)
  string(REGEX MATCH "^[^ ]+" name "${line}")
  add_test(NAME replay.${name} COMMAND bash "${CMAKE_SOURCE_DIR}/tests/replays/check_replay.sh" ${name})
  set_tests_properties(replay.${name} PROPERTIES
    ENVIRONMENT "DRIFT=$<TARGET_FILE:drift>;DRIFT_ASSETS=${CMAKE_SOURCE_DIR}/assets;ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen"
    TIMEOUT 300)
endforeach()

# Recording and playing on the real binary: damaged and foreign files, the profile left alone.
set(DRIFT_REPLAY_E2E_CASES
  damaged_recording_is_refused_naming_it
  other_content_is_refused_naming_the_file
  playback_leaves_the_profile_alone
  autopilot_and_pause_play_back_as_recorded
  second_race_shows_the_ghost_of_the_first
  ghost_kept_after_the_menu_plays_back_as_raced
  damaged_ghost_is_ignored_with_a_log_line
)
foreach(case IN LISTS DRIFT_REPLAY_E2E_CASES)
  add_test(NAME e2e.replays.${case} COMMAND bash "${CMAKE_SOURCE_DIR}/tests/e2e/replays_e2e.sh" ${case})
  set_tests_properties(e2e.replays.${case} PROPERTIES
    ENVIRONMENT "DRIFT=$<TARGET_FILE:drift>;DRIFT_ASSETS=${CMAKE_SOURCE_DIR}/assets;ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen"
    TIMEOUT 300)
endforeach()
