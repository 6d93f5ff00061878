# End-to-end runs of the game itself through the real `drift` executable, one CTest test per
# case of hud.sh.
set(DRIFT_HUD_E2E_CASES
  results_page_shows_stars_and_best_scores
  escape_and_pause_button_open_the_pause_panel
  countdown_counts_three_two_one_go
  keyboard_moves_the_focus_and_presses_the_focused_button
  help_page_pauses_the_race_and_escape_closes_it
  on_screen_controls_show_their_icons_and_the_menu_footer_names_them
)
drift_e2e_cases(SCRIPT hud.sh PREFIX e2e.hud. CASES ${DRIFT_HUD_E2E_CASES})

# The race itself (race_e2e.sh): booking, pause, the free ride.
set(DRIFT_RACE_E2E_CASES
  autopilot_race_books_its_result
  second_race_adds_to_the_score_list
  escape_pauses_the_race_timer
  night_free_ride_has_no_clock
  free_ride_finish_keeps_the_coins_quit_does_not
  headless_free_ride_ends_by_itself
  every_shipped_car_drifts
  reset_key_and_button_put_the_car_back
  autopilot_drifts_fast_enough_for_the_multiplier
  simple_technique_holds_a_long_drift_on_the_night_ride
  drifting_leaves_smoke_and_marks
  launch_smoke_leaves_the_car_in_view
)
drift_e2e_cases(SCRIPT race_e2e.sh PREFIX e2e.race. CASES ${DRIFT_RACE_E2E_CASES})

# A race's details and telemetry (telemetry_e2e.sh): the results page's details, the CSV and the plot.
set(DRIFT_TELEMETRY_E2E_CASES
  details_panel_lists_the_drifts_under_the_graph
  details_list_scrolls_through_a_long_race
  headless_run_writes_telemetry_csv_and_plot
)
drift_e2e_cases(SCRIPT telemetry_e2e.sh PREFIX e2e.telemetry. CASES ${DRIFT_TELEMETRY_E2E_CASES})

# The garage (garage_e2e.sh): purchases, the pop-up, the scene list, returning from a race.
set(DRIFT_GARAGE_E2E_CASES
  buy_cars_fit_them_out_and_race
  too_expensive_car_shows_the_popup
  scene_list_buttons_follow_the_build_order
  second_start_opens_the_car_browser
  killed_purchases_are_all_or_nothing
  failed_load_shows_the_popup_and_the_menu_stays_usable
  keys_alone_buy_and_fit_in_the_shop
)
drift_e2e_cases(SCRIPT garage_e2e.sh PREFIX e2e.garage. CASES ${DRIFT_GARAGE_E2E_CASES})

# Saving (saves_e2e.sh): the damaged-profile notice, a full disk at start and at a race's finish.
set(DRIFT_SAVES_E2E_CASES
  damaged_profile_is_told_on_the_first_screen
  full_disk_at_start_is_told_in_words
  full_disk_race_books_nothing_and_says_so
)
drift_e2e_cases(SCRIPT saves_e2e.sh PREFIX e2e.saves. CASES ${DRIFT_SAVES_E2E_CASES} PROPERTIES SKIP_RETURN_CODE 77)

# A race killed around its finish books all of its result or none (kill_e2e.sh; a few trials
# here, `kill_e2e.sh 200` for the long run).
add_test(NAME e2e.saves.killed_finish_books_all_or_nothing COMMAND bash "${CMAKE_SOURCE_DIR}/tests/e2e/kill_e2e.sh" 8)
set_tests_properties(e2e.saves.killed_finish_books_all_or_nothing PROPERTIES
  ENVIRONMENT "DRIFT=$<TARGET_FILE:drift>;DRIFT_ASSETS=${CMAKE_SOURCE_DIR}/assets;ALSOFT_DRIVERS=null;SDL_VIDEODRIVER=offscreen"
  TIMEOUT 300)

# The mission levels (missions_e2e.sh): every mission won, three lost, pause, restart, the
# level select and the player's car.
set(DRIFT_MISSION_E2E_CASES
  every_mission_is_won_by_the_autopilot
  missions_are_lost_by_obstacle_pit_and_clock
  pause_stops_the_countdown
  restart_resets_laps_and_clock
  next_leads_on_and_the_last_to_the_level_select
  level_select_opens_won_levels
  mission_drives_the_selected_car
  escape_pauses_and_resumes_a_mission
  lose_panel_offers_next_once_the_next_level_is_open
)
drift_e2e_cases(SCRIPT missions_e2e.sh PREFIX e2e.missions. CASES ${DRIFT_MISSION_E2E_CASES})

# Options, start-up services and finding the content (options_e2e.sh).
set(DRIFT_OPTIONS_E2E_CASES
  options_are_chosen_by_clicking_and_a_race_uses_them
  pause_panel_volume_slider_keeps_its_own_key
  consent_is_asked_once_and_remembered
  credits_links_name_their_addresses
  content_is_found_from_anywhere
)
drift_e2e_cases(SCRIPT options_e2e.sh PREFIX e2e.options. CASES ${DRIFT_OPTIONS_E2E_CASES})
