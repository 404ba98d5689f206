# The one table of clip formats, as a user meets it: every format written
# under its suffix in any case and read back as itself, told by its content
# on standard input, written to standard output when --format names it; any
# other name refused, naming the valid ones, with nothing written.
set(FORMAT_VALID "valid: \\.ahap, \\.haptic, \\.json, \\.xml")
set(ANDROID_FIXTURE ${DATA}/composition.xml)

# word;name render says;what the file holds;a file of the format
foreach(case
    "ahap;AHAP;\"Pattern\";${EXAMPLES}/long_rumble.ahap"
    "haptic;\\.haptic;\"signals\";${EXAMPLES}/knock.haptic"
    "json;project clip;\"events\";${EXAMPLES}/clicks.json"
    "xml;Android [^)]+;<hapticPattern;${ANDROID_FIXTURE}")
  list(GET case 0 word)
  list(GET case 1 name)
  list(GET case 2 holds)
  list(GET case 3 fixture)
  string(TOUPPER ${word} upper)
  foreach(output y.${word} Y.${upper})
    add_test(NAME cli.formats.round_trip_${output}
      COMMAND ${CMAKE_COMMAND} -DQVX_CLI=${QVX_CLI} -DCLIP=${EXAMPLES}/clicks.json -DOUTPUT=${output}
              "-DFORMAT=${name}" -DWORKDIR=${OUT}/round_trip_${output}
              -P ${CMAKE_CURRENT_SOURCE_DIR}/clip_round_trip.cmake)
  endforeach()
  qvx_cli_case(formats_stdout_${word} RC 0 STDOUT "${holds}" ARGS convert ${EXAMPLES}/clicks.json -o - --format ${word})
  qvx_cli_case(formats_stdin_${word} RC 0 STDOUT "\"events\"" STDERR "conversion \\(${name}"
    INPUT ${fixture} ARGS convert - -o - --explain)
  qvx_cli_case(formats_named_${word} RC 0 STDOUT "conversion \\(${name}" COPY ${fixture}>clip.txt
    ARGS convert clip.txt -o c.json --explain)
  qvx_cli_case(formats_from_audio_${word} RC 0 STDOUT "${holds}"
    ARGS clip from-audio ${CMAKE_CURRENT_BINARY_DIR}/sounds/clicks.wav -o - --format ${word})
  set_tests_properties(cli.cmd.formats_from_audio_${word} PROPERTIES FIXTURES_REQUIRED test_sounds)
endforeach()
qvx_cli_case(formats_stdout_default RC 0 STDOUT "\"events\"" ARGS convert ${EXAMPLES}/clicks.json -o -)
qvx_cli_case(formats_stream_named RC 0 STDOUT "\"signals\"" ARGS convert ${EXAMPLES}/clicks.json -o /dev/stdout --format haptic)

foreach(output y.wav y.txt y.ahap.bak y)
  qvx_cli_case(formats_refused_${output} RC 2 STDERR "${output}: unknown clip format to write; ${FORMAT_VALID}"
    ABSENT ${OUT}/formats_refused_${output}/${output} ARGS convert ${EXAMPLES}/clicks.json -o ${output})
endforeach()
qvx_cli_case(formats_refused_from_audio RC 2 STDERR "c\\.txt: unknown clip format to write; ${FORMAT_VALID}"
  ABSENT ${OUT}/formats_refused_from_audio/c.txt
  ARGS clip from-audio ${CMAKE_CURRENT_BINARY_DIR}/sounds/clicks.wav -o c.txt)
set_tests_properties(cli.cmd.formats_refused_from_audio PROPERTIES FIXTURES_REQUIRED test_sounds)
qvx_cli_case(formats_unknown_word RC 2 STDERR "--format: wav is not a clip format; valid: ahap, haptic, json, xml"
  ARGS convert ${EXAMPLES}/clicks.json -o - --format wav)
qvx_cli_case(formats_word_disagrees RC 2 STDERR "--format: haptic disagrees with y\\.ahap, whose name says AHAP"
  ABSENT ${OUT}/formats_word_disagrees/y.ahap ARGS convert ${EXAMPLES}/clicks.json -o y.ahap --format haptic)

# A folder is searched for every suffix in any case, as the loader reads them.
qvx_cli_case(formats_folder_any_case RC 0 STDOUT "2 clips on 1 device|A\\.JSON|b\\.XML"
  COPY ${DATA}/check/clean.json>A.JSON ${ANDROID_FIXTURE}>b.XML ${DATA}/check/clean.json>notes.txt
  ARGS check .)
