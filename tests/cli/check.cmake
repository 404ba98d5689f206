# check: the verdict on clips, its exit status and its outputs.
set(CHECK_DATA ${DATA}/check)
qvx_cli_case(check_clean RC 0 STDOUT "no warnings" ARGS check ${CHECK_DATA}/clean.json)
qvx_cli_case(check_weak RC 0 STDOUT "\\[weak\\] event 0 \\(transient at 0 ms\\): sensation level -?[0-9.]+ dB, under 10 dB"
  ARGS check ${CHECK_DATA}/weak_click.json)
qvx_cli_case(check_strict_warns RC 1 STDOUT "\\[fused\\] event 1" ARGS check --strict ${CHECK_DATA}/fused_clicks.json)
qvx_cli_case(check_strict_clean RC 0 ARGS check --strict ${CHECK_DATA}/clean.json)
qvx_cli_case(check_json RC 0 STDOUT "\"rule\": \"weak\"|\"sensationLevelDb\"|\"primaryToResidualDb\"|\"worst\": \"weak\""
  ARGS check --json - ${CHECK_DATA}/weak_click.json)
qvx_cli_case(check_missing RC 2 STDERR "none\\.json: cannot open" ARGS check ${DATA}/none.json)
qvx_cli_case(check_fixed_wave RC 2 STDERR "cannot be checked: the fixed-wave path" ARGS check ${DATA}/fixed_wave.json)
qvx_cli_case(check_device_form RC 2 STDERR "--device phone: expected NAME=PROFILE,MOTOR"
  ARGS check --device phone ${CHECK_DATA}/clean.json)
qvx_cli_case(check_help RC 0 STDOUT "--strict.*exit with status 1 when any warning" ARGS check --help)

# A folder on two devices, the built-in one and one made with the bring-up,
# with the report opened in headless Chromium when it is installed.
add_test(NAME cli.check.report
  COMMAND ${CMAKE_COMMAND} -DQVX_CLI=${QVX_CLI} -DCLIPS=${CHECK_DATA} -DWORKDIR=${OUT}/check_report
          -P ${CMAKE_CURRENT_SOURCE_DIR}/check_report.cmake)

# One set of definitions: assess and render --simulate give the same
# figures; the two-level waveform's ratio of its halves and its step time.
qvx_cli_case(assess_two_level RC 0
  STDOUT "SL dB +PRR dB +FOMS dB/ms|second half / first half: [0-9.]+ \\([0-9.]+ g / [0-9.]+ g; asked 255/128 = 1\\.99\\); step to 90 % of the second level: [0-9.]+ ms"
  ARGS assess)
qvx_cli_case(render_simulate_figures RC 0 STDOUT "ringing dB +SL dB +PRR dB +FOMS dB/ms"
  ARGS render ${CHECK_DATA}/clean.json --simulate)

# --report makes the folder and any missing above it, with or without a
# trailing slash; a file in the way is named.
qvx_cli_case(check_report_nested RC 0 STDOUT "no warnings"
  ARGS check --report ${OUT}/check_nested/new/folder/ ${CHECK_DATA}/clean.json)
qvx_cli_case(check_report_under_file RC 2 STDERR "not a directory"
  ARGS check --report ${CHECK_DATA}/clean.json/report/ ${CHECK_DATA}/clean.json)
qvx_cli_case(check_spread RC 1 STDOUT "on 27 units \\(resonance \\+-5 %, Q \\+-20 %, moving mass \\+-10 %.*\\[weak\\] on 27 of 27 units \\(100 %\\): event 0"
  ARGS check --spread --strict ${CHECK_DATA}/weak_click.json)
