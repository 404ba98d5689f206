# `clip from-audio`: clips made from sounds the tests write (make_test_sounds),
# in every output format, read back by `render`; and every refusal with its
# message, exit status 2 and nothing written.
add_executable(qvx_cli_test_sounds make_test_sounds.cpp)
target_include_directories(qvx_cli_test_sounds PRIVATE ${PROJECT_SOURCE_DIR})
target_link_libraries(qvx_cli_test_sounds PRIVATE PkgConfig::SNDFILE)
qvx_strict_float(qvx_cli_test_sounds)

set(SOUNDS ${CMAKE_CURRENT_BINARY_DIR}/sounds)
add_test(NAME cli.audio.make_sounds COMMAND qvx_cli_test_sounds ${SOUNDS})
set_tests_properties(cli.audio.make_sounds PROPERTIES FIXTURES_SETUP test_sounds)

# qvx_audio_case(NAME ...): a qvx_cli_case that needs the sounds.
function(qvx_audio_case name)
  qvx_cli_case(${name} ${ARGN})
  set_tests_properties(cli.cmd.${name} PROPERTIES FIXTURES_REQUIRED test_sounds)
endfunction()

# Each input format to each output format; the clip renders whole.
qvx_audio_case(audio_clicks_json RC 0
  STDOUT "c\\.json: 3 transient\\(s\\), 0 continuous event\\(s\\), 1000 ms"
  PRESENT ${OUT}/audio_clicks_json/c.json ${OUT}/audio_clicks_json/c.svg
  ARGS clip from-audio ${SOUNDS}/clicks.wav -o c.json --plot c.svg)
qvx_audio_case(audio_swell_ahap RC 0
  STDOUT "s\\.ahap: 0 transient\\(s\\), 1 continuous event\\(s\\)"
  PRESENT ${OUT}/audio_swell_ahap/s.ahap ${OUT}/audio_swell_ahap/s.png
  ARGS clip from-audio ${SOUNDS}/swell.flac -o s.ahap --plot s.png)
qvx_audio_case(audio_pluck_haptic RC 0
  STDOUT "p\\.haptic: 2 transient\\(s\\), 1 continuous event\\(s\\)|curve of the level"
  PRESENT ${OUT}/audio_pluck_haptic/p.haptic
  ARGS clip from-audio ${SOUNDS}/pluck.ogg -o p.haptic --explain)
set_tests_properties(cli.cmd.audio_clicks_json cli.cmd.audio_swell_ahap cli.cmd.audio_pluck_haptic
  PROPERTIES FIXTURES_SETUP audio_clips)
foreach(made "audio_clicks_json/c.json;3" "audio_swell_ahap/s.ahap;1" "audio_pluck_haptic/p.haptic;3")
  list(GET made 0 file)
  list(GET made 1 events)
  string(REGEX REPLACE "/.*" "" from ${file})
  qvx_cli_command(${from}_renders 0 "events rendered: ${events} of ${events}" "" "" "" render ${OUT}/${file})
  set_tests_properties(cli.cmd.${from}_renders PROPERTIES FIXTURES_REQUIRED audio_clips
    FAIL_REGULAR_EXPRESSION "walk ended")
endforeach()

# Layers, band and gap: what the options choose shows in the counts.
qvx_audio_case(audio_transients_only RC 0 STDOUT "2 transient\\(s\\), 0 continuous"
  ARGS clip from-audio ${SOUNDS}/pluck.ogg -o t.json --transients-only)
qvx_audio_case(audio_continuous_only RC 0 STDOUT "0 transient\\(s\\), 1 continuous"
  ARGS clip from-audio ${SOUNDS}/pluck.ogg -o t.json --continuous-only)
# Clicks at 100, 350 and 600 ms: 300 ms apart at least leaves the first and the last.
qvx_audio_case(audio_min_gap RC 0 STDOUT "2 transient\\(s\\)"
  ARGS clip from-audio ${SOUNDS}/clicks.wav -o t.json --min-gap 300 --band 1000-8000 --sensitivity 60 --smoothing 40)
qvx_audio_case(audio_duration_cuts RC 0 STDOUT "2000 ms"
  STDERR "warning: .*long\\.wav: the sound lasts 41 s; only its first 2000 ms make the clip"
  ARGS clip from-audio ${SOUNDS}/long.wav -o t.json --duration 2000)

# What users' files bring: opposite phases, an offset, a cut-short file.
qvx_audio_case(audio_opposite_phase RC 0 STDOUT "3 transient\\(s\\), 0 continuous|weights 0\\.5, -0\\.5"
  ARGS clip from-audio ${SOUNDS}/opposite.wav -o t.json --explain)
qvx_audio_case(audio_offset_ignored RC 0 STDOUT "3 transient\\(s\\), 0 continuous|after its mean \\(0\\.3\\) is taken away"
  ARGS clip from-audio ${SOUNDS}/offset.wav -o t.json --explain)
qvx_audio_case(audio_cut_short RC 0 STDOUT "t\\.json: 2 transient\\(s\\)"
  STDERR "warning: .*cut\\.wav: the file is cut short: its header announces more sound than it holds"
  ARGS clip from-audio ${SOUNDS}/cut.wav -o t.json)
qvx_audio_case(audio_explain_smoothing RC 0 STDOUT "smoothed over 12 ms"
  ARGS clip from-audio ${SOUNDS}/swell.flac -o t.json --smoothing 12 --explain)

# Refusals: one message naming the file or option, exit 2, nothing written.
foreach(case
    "audio_silence;silence.wav;silence\\.wav: nothing to make a clip from: the sound is silent"
    "audio_no_onset;swell.flac --transients-only;swell\\.flac: nothing to make a clip from: no onset found"
    "audio_no_sustain;clicks.wav --continuous-only;clicks\\.wav: nothing to make a clip from: no sustained part found"
    "audio_too_long;long.wav;long\\.wav: the sound lasts 41 s; clips longer than 40\\.1 s \\(40100 ms\\) are refused"
    "audio_corrupt;corrupt.wav;corrupt\\.wav: not a sound file this tool reads"
    "audio_unsupported;notes.txt;notes\\.txt: not a sound file this tool reads"
    "audio_missing;none.wav;none\\.wav: cannot open: No such file or directory"
    "audio_bad_band;clicks.wav --band 300;--band: 300 is not a band; write LO-HI in Hz"
    "audio_empty_band;clicks.wav --band 5000-100;--band: 5000-100 Hz is empty"
    "audio_band_past_nyquist;swell.flac --band 100-30000;swell\\.flac: --band: the high edge 30000 Hz lies past the sound's Nyquist frequency, 22050 Hz"
    "audio_bad_sensitivity;clicks.wav --sensitivity 101;--sensitivity: 101 is out of range; valid range 0 to 100"
    "audio_both_only;clicks.wav --transients-only --continuous-only;give --transients-only or --continuous-only, not both.*see --help")
  list(GET case 0 name)
  list(GET case 1 args)
  list(GET case 2 message)
  separate_arguments(args)
  list(GET args 0 sound)
  list(REMOVE_AT args 0)
  qvx_audio_case(${name} RC 2 STDERR "${message}" ABSENT ${OUT}/${name}/out.json ${OUT}/${name}/out.svg
    ARGS clip from-audio ${SOUNDS}/${sound} -o out.json --plot out.svg ${args})
endforeach()
qvx_audio_case(audio_output_format RC 2 STDERR "out\\.wav: unknown clip format to write" ABSENT ${OUT}/audio_output_format/out.wav
  ARGS clip from-audio ${SOUNDS}/clicks.wav -o out.wav)
# An output that is the sound under another name is refused; the sound stays.
qvx_audio_case(audio_output_is_input RC 2 STDERR "out\\.json: cannot write: it is the input clicks\\.wav; an output never replaces an input"
  COPY ${SOUNDS}/clicks.wav>clicks.wav LINK clicks.wav>out.json UNCHANGED clicks.wav>${SOUNDS}/clicks.wav
  ARGS clip from-audio clicks.wav -o out.json)
