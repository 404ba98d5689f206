# The tool's words and options: one spelling per idea across the commands,
# counts and reasons in the user's terms, warnings and notes on stderr only,
# the device a summary used named, ranges in every --help, --version, and
# `-` reading standard input.
set(PROFILE_JSON ${EXAMPLES}/default_profile.json)
set(MOTOR_JSON ${EXAMPLES}/default_motor.json)
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/one_event.json
  "{\"events\": [{\"start\": 0, \"type\": \"continuous\", \"duration\": 100, \"intensity\": 100, \"sharpness\": 50}],\n"
  " \"intensityCurves\": [[{\"time\": 0, \"value\": 100}, {\"time\": 100, \"value\": 50}]]}\n")

# NAME;STDOUT;STDERR;words of the command
foreach(case
    "version;^quorvantelix [0-9]+\\.[0-9]+\\.[0-9]+\n$;;--version"
    "one_event;1 event, 1 intensity curve piece and 0 sharpness curve pieces|events rendered: 1 of 1;;render;${CMAKE_CURRENT_BINARY_DIR}/one_event.json"
    "device_built_in;device: built-in profile with built-in motor;;render;${CLIP}"
    "device_files;device: profile .*default_profile\\.json with motor .*default_motor\\.json;;render;${CLIP};-p;${PROFILE_JSON};-m;${MOTOR_JSON}"
    "profile_without_motor;device: profile .*default_profile\\.json with built-in motor;note: -p .*default_profile\\.json without -m: the built-in motor is used;render;${CLIP};-p;${PROFILE_JSON}"
    "assess_names_device;device: profile .*default_profile\\.json with built-in motor;the built-in motor is used;assess;-p;${PROFILE_JSON}"
    "foam_names_device;device: built-in profile with motor .*default_motor\\.json|peak: [0-9.]+ g at [0-9.]+ Hz \\(motor F0;;profile;foam;-m;${MOTOR_JSON};--step;50"
    "profile_show_p;default_profile\\.json|contract: holds;;profile;show;-p;${PROFILE_JSON}"
    "earlier_spellings;default_profile\\.json|contract: holds;;profile;show;${PROFILE_JSON}"
    "profile_show_built_in;built-in profile|contract: holds;;profile;show"
    "motor_show_m;default_motor\\.json|contract: holds;;motor;show;-m;${MOTOR_JSON}"
    "profile_make_warning;of the 0.01 mm limit;warning: .*z_axis_150_motor\\.json: the peak displacement at full intensity, [0-9.]+ mm, is beyond the 0.01 mm limit;profile;make;-m;${DATA}/z_axis_150_motor.json;-o;made.json;--displacement-limit;0.01"
    "profile_make_rise;waveform .*rise [0-9.]+ ms \\(the first level's\\);;profile;make;-m;${MOTOR_JSON};-o;made.json"
    "walk_end_words;walk ended at event 3 \\(transient at 280 ms\\): the event runs to 320 ms;;render;${DATA}/walk_ends.json"
    "duration_warning;events rendered: 3 of 3;duration shortened from 200 to 149 ms;render;${DATA}/out_of_order.json;--duration;150"
    "render_help;--rate INT +output rate \\(8000 to 192000 Hz.|--duration INT +clip length \\(1 to 40100 ms.;;render;--help"
    "convert_help;\\(8000 to 192000 Hz.|\\(1 to 40100 ms.;;convert;--help"
    "assess_help;--sharpness INT +sharpness of every effect \\(0 to 100 %. default: 50\\)|--displacement-limit;;assess;--help"
    "foam_help;--step INT +sharpness step \\(1 to 100 %. default: 1\\)|-p,--profile;;profile;foam;--help"
    "profile_make_help;--entries INT +bank entries \\(2 to 11. default: 11\\)|-m,--motor|--json;;profile;make;--help")
  list(GET case 0 name)
  list(GET case 1 stdout)
  list(GET case 2 stderr)
  list(SUBLIST case 3 -1 command)
  qvx_cli_case(words_${name} RC 0 STDOUT "${stdout}" STDERR "${stderr}" ARGS ${command})
  # Warnings and notes are never on stdout (the only stream the test prints).
  set_tests_properties(cli.cmd.words_${name} PROPERTIES FAIL_REGULAR_EXPRESSION "warning:|note:|evS|totalTimeLen =")
endforeach()
# The summary keeps the library's own line for whoever reads a device's log.
set_tests_properties(cli.cmd.words_walk_end_words PROPERTIES FAIL_REGULAR_EXPRESSION "warning:|note:")
# With -p and -m both given, no note.
set_tests_properties(cli.cmd.words_device_files PROPERTIES FAIL_REGULAR_EXPRESSION "built-in motor is used")

# `-` reads standard input, as a clip and through convert.
qvx_cli_case(words_clip_from_stdin RC 0 STDOUT "clip: - \\(project clip\\), 8 events|events rendered: 8 of 8"
  INPUT ${CLIP} ARGS render -)
qvx_cli_case(words_convert_stdin_to_stdout RC 0 STDOUT "\"events\"" INPUT ${DATA}/trailing_commas.ahap
  ARGS convert - -o -)

# Every JSON report, written to stdout: accelerations in g end in Gs, times
# in Ms; no key ends in a bare G or S.
foreach(case
    "render;render;${CLIP};--simulate;--json;-"
    "assess;assess;--json;-"
    "foam;profile;foam;--step;50;--json;-"
    "bringup;profile;make;-m;${DATA}/z_axis_150_motor.json;-o;made.json;--json;-")
  list(GET case 0 name)
  list(SUBLIST case 1 -1 command)
  qvx_cli_case(json_keys_${name} RC 0 STDOUT "AccelerationGs\": " ARGS ${command})
  set_tests_properties(cli.cmd.json_keys_${name} PROPERTIES FAIL_REGULAR_EXPRESSION "[a-z](G|S)\": ")
endforeach()

# Command lines the parser refuses, in the tool's words: the word that is
# wrong, the nearest right one, status 2. NAME;STDERR;words of the command
foreach(case
    "mistyped_command;^quorvantelix: unknown command 'rendr' \\(did you mean 'render'\\?\\);rendr;${CLIP}"
    "mistyped_subcommand;unknown command 'profile mkae' \\(did you mean 'profile make'\\?\\);profile;mkae"
    "unknown_command;^quorvantelix: unknown command 'frobnicate' \\(see --help\\);frobnicate"
    "no_command;^quorvantelix: a command is required \\(see --help\\);"
    "mistyped_option;unknown option '--rat' for render \\(did you mean '--rate'\\?\\);render;${CLIP};--rat;48000"
    "option_value_not_checked;--rate: -5 is out of range;render;${CLIP};--rate;-5"
    "renamed_option;^quorvantelix: '--metrics' is now '--json' in render \\(see --help\\);render;${CLIP};--metrics;m.json"
    "option_twice;^quorvantelix: --rate given twice \\(see --help\\);render;${CLIP};--rate;8000;--rate;9000"
    "extra_argument;unexpected argument: extra;render;${CLIP};extra"
    "motor_as_profile;default_motor\\.json: this is a motor record, not a device profile \\(are the profile and the motor given the wrong way round\\?\\);render;${CLIP};-p;${MOTOR_JSON}"
    "profile_as_motor;default_profile\\.json: this is a device profile, not a motor record;render;${CLIP};-m;${PROFILE_JSON}"
    "profile_as_motor_record;default_profile\\.json: this is a device profile, not a motor record;motor;show;-m;${PROFILE_JSON}")
  list(GET case 0 name)
  list(GET case 1 stderr)
  list(SUBLIST case 2 -1 command)
  qvx_cli_case(words_${name} RC 2 STDERR "${stderr}" ARGS ${command})
endforeach()

# `help CMD` is CMD's --help; no help text lists an empty exclusion or name.
foreach(command "render" "profile;make" "profile;build" "profile;foam" "motor;show" "check")
  string(REPLACE ";" "_" name "${command}")
  string(REPLACE ";" " " words "${command}")
  qvx_cli_case(words_help_${name} RC 0 STDOUT "Usage: .*${words} \\[OPTIONS\\]" ARGS help ${command})
  set_tests_properties(cli.cmd.words_help_${name} PROPERTIES FAIL_REGULAR_EXPRESSION "\\[\\]|Excludes: *\n")
endforeach()
