# Output hygiene. Outputs on standard output: every output that can stream takes "-", the
# command's own text then goes to stderr, and where a name would choose the
# format "-" gets the text one (one rule, stated under every --help).
qvx_cli_case(stdout_motor_make RC 0
  STDOUT "^{\n  \"mass\": 1\\.2,.*\"displacementLimitMm\": 0\\.4" STDERR "^motor: mass 1\\.2 g"
  ARGS motor make --resonance 170 --q 10 --mass 1.2 --resistance 12 --force-factor 0.7
       --rated-voltage 2 --displacement-limit 0.4 -o -)
qvx_cli_case(stdout_profile_make RC 0
  STDOUT "^{\n  \"transFreqLo\": [0-9]+," STDERR "^profile for .*contract: holds"
  ARGS profile make -m ${EXAMPLES}/default_motor.json -o -)
qvx_cli_case(stdout_profile_make_report RC 0 PRESENT ${OUT}/stdout_profile_make_report/p.bin
  STDOUT "^{\n  \"frequencyMap\": " STDERR "^profile for "
  ARGS profile make -m ${EXAMPLES}/default_motor.json -o p.bin --json -)
qvx_cli_case(stdout_plot RC 0 STDOUT "^<\\?xml .*<svg " STDERR "events rendered: 8 of 8"
  ARGS render ${EXAMPLES}/clicks.json --plot -)
qvx_cli_case(stdout_rule_in_help RC 0
  STDOUT "takes - for standard output.*Where the name chooses between formats"
  ARGS motor make --help)

# The same clip makes the same WAV bytes: no chunk carries the time of writing.
add_test(NAME cli.cmd.wav_reproducible
  COMMAND ${CMAKE_COMMAND} -DTOOL=${QVX_CLI} -DCLIP=${EXAMPLES}/swell.json
    -DOUT=${OUT}/wav_reproducible -P ${CMAKE_CURRENT_SOURCE_DIR}/wav_reproducible.cmake)

# A signal during a write leaves nothing behind.
foreach(signal TERM INT)
  add_test(NAME cli.cmd.interrupted_write_${signal}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/interrupted_write.sh ${QVX_CLI} ${EXAMPLES}/clicks.json
      ${OUT}/interrupted_write_${signal} ${signal})
endforeach()
