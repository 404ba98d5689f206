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
    "walk_end_words;walk ended at event 2 \\(transient at 280 ms\\): the event runs to 320 ms;;render;${DATA}/walk_ends.json"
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

# A command line the tool refuses, in its own words: the nearest command or
# option to a mistyped one, an option given twice or without its value, a
# profile and a motor the wrong way round, a device lighter than any.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/motor_sized.bin "0123456789012345678901234567890123456789abcd")
# NAME;STDERR;words of the command
foreach(case
    "unknown_command;^quorvantelix: unknown command rendr. did you mean render\\?;rendr;${CLIP}"
    "unknown_subcommand;profile: unknown command mak. did you mean make\\?;profile;mak"
    "no_command;profile: give a command: build, show, foam, make;profile"
    "far_command;unknown command xyzzy \\(;xyzzy"
    "unknown_option;render: unknown option --rat. did you mean --rate\\?;render;${CLIP};--rat;8000"
    "abbreviated_option;unknown option --displacement. did you mean --displacement-limit\\?;assess;--displacement;1"
    "given_twice;render: --rate given twice;render;${CLIP};--rate;8000;--rate;9000"
    "needs_value;render: --duration needs a whole number;render;${CLIP};--duration"
    "not_a_number;render: --rate: 8k is not a whole number;render;${CLIP};--rate;8k"
    "parser_range;assess: --sharpness: 150 is out of range. valid range 0 to 100;assess;--sharpness;150"
    "one_of;--mode: freq is not one of frequency or bank. did you mean frequency\\?;profile;make;-m;${MOTOR_JSON};-o;p.json;--mode;freq"
    "needs_option;render: --json needs --simulate;render;${CLIP};--json;-"
    "earlier_and_current;--json given twice \\(as --json and as --metrics, its earlier spelling\\);render;${CLIP};--simulate;--json;a.json;--metrics;b.json"
    "word_and_option;profile show: --profile given twice;profile;show;-p;${PROFILE_JSON};${PROFILE_JSON}"
    "help_unknown;^quorvantelix: profile: unknown command mak. did you mean make\\?\n$;help;profile;mak"
    "swapped_device;default_motor\\.json: a motor record, not a device profile \\(were the profile and the motor given the wrong way round\\?\\);render;${CLIP};-m;${PROFILE_JSON};-p;${MOTOR_JSON}"
    "profile_as_motor;default_profile\\.json: a device profile, not a motor record;motor;show;-m;${PROFILE_JSON}"
    "motor_bin_as_profile;motor_sized\\.bin: a motor record, not a device profile;profile;show;-p;${CMAKE_CURRENT_BINARY_DIR}/motor_sized.bin"
    "device_mass_low;--device-mass: 0.1 g is lighter than any device with a vibration motor. valid range 2 to 10000 g \\(0.1 kg would be 100 g\\);render;${CLIP};--simulate;--device-mass;0.1")
  list(GET case 0 name)
  list(GET case 1 stderr)
  list(SUBLIST case 2 -1 command)
  qvx_cli_case(words_refused_${name} RC 2 STDERR "${stderr}" ARGS ${command})
endforeach()

# help COMMAND, earlier spellings, the lightest device, and one rise for the
# waveform in both reports.
# NAME;STDOUT;words of the command
foreach(case
    "help_command;^render a clip|Usage: quorvantelix render \\[OPTIONS\\] \\[CLIP\\]|--rate INT;help;render"
    "help_nested;Usage: quorvantelix profile make \\[OPTIONS\\]|--entries INT;help;profile;make"
    "help_alone;Usage: quorvantelix \\[OPTIONS\\] COMMAND|  help +show a command's help;help"
    "earlier_metrics;AccelerationGs\": ;render;${CLIP};--simulate;--metrics;-"
    "earlier_report;\"frequencyMap\";profile;make;-m;${MOTOR_JSON};-o;made.json;--report;-"
    "lightest_device;simulated on a 2 g device;render;${CLIP};--simulate;--device-mass;2"
    "make_rise;waveform \\(1 s[^\n]*rise 1[0-9]\\.[0-9] ms \\(the first level's\\);profile;make;-m;${MOTOR_JSON};-o;made.json"
    "assess_rise;waveform +[0-9.]+ +1[0-9]\\.[0-9][0-9] ;assess")
  list(GET case 0 name)
  list(GET case 1 stdout)
  list(SUBLIST case 2 -1 command)
  qvx_cli_case(words_${name} RC 0 STDOUT "${stdout}" ARGS ${command})
endforeach()

# No help shows what a reader cannot use: an empty Excludes:, an unnamed [].
foreach(command "profile build" "profile show" "profile foam" "profile make" "motor build" "motor show" "render")
  string(REPLACE " " "_" name "${command}")
  separate_arguments(words UNIX_COMMAND "${command}")
  qvx_cli_case(words_help_listed_${name} RC 0 STDOUT "Usage: quorvantelix ${command}" ARGS ${words} --help)
  set_tests_properties(cli.cmd.words_help_listed_${name} PROPERTIES FAIL_REGULAR_EXPRESSION "(Excludes|Needs): *(\n|  )|\\[\\]")
endforeach()
