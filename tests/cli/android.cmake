# The Android vocabulary on the command line: the device's capability
# answers, compositions as text, both vibration file formats read by
# render and convert, and written by convert.
set(ANDROID_DATA ${PROJECT_SOURCE_DIR}/tests/android/data)

qvx_cli_case(android_info_json RC 0
  STDOUT "\"resonantFrequencyHz\".*\"qFactor\".*\"primitiveDurationsMs\": .*\"CLICK\": [1-9].*\"frequencyToOutputAccelerationMap\": .*\"frequencyHz\":[0-9.]+,\"maxOutputAccelerationGs\":[0-9.]+"
  ARGS android info --json)
qvx_cli_case(android_info_made_device RC 0 STDOUT "resonant frequency [0-9.]+ Hz, Q [0-9.]+"
  ARGS android info -p ${EXAMPLES}/default_profile.json -m ${EXAMPLES}/default_motor.json)

qvx_cli_case(android_record RC 0 STDOUT "vibrator record for built-in profile with built-in motor at 24000 Hz"
  PRESENT ${OUT}/android_record/device.vibrator ARGS android record -o device.vibrator)
qvx_cli_case(android_info_not_a_record RC 2 STDERR "clicks\\.json: record: not a vibrator record"
  ARGS android info --vibrator ${EXAMPLES}/clicks.json)

qvx_cli_case(android_composition RC 0 STDOUT "composition CLICK 1; delay 50; QUICK_RISE 0.5; LOW_TICK 1"
  PRESENT ${OUT}/android_composition/a.wav ARGS render --android "CLICK 1.0, delay 50, QUICK_RISE 0.5, LOW_TICK" -o a.wav --explain)
qvx_cli_case(android_composition_unknown RC 2 STDERR "--android: item 2: 'BOOM': no such primitive"
  ABSENT a.wav ARGS render --android "CLICK, BOOM 0.5" -o a.wav)
qvx_cli_case(android_composition_scale RC 2 STDERR "--android: item 1: 'CLICK 2': scale 2 outside 0 to 1"
  ARGS render --android "CLICK 2")
qvx_cli_case(android_composition_and_file RC 2 STDERR "not both"
  ARGS render ${CLIP} --android "CLICK")

foreach(case "every_v1_element.xml;2" "every_v2_element.xml;5")
  list(GET case 0 file)
  list(GET case 1 events)
  qvx_cli_case(android_render_${file} RC 0 STDOUT "Android .*events rendered: ${events} of ${events}"
    PRESENT ${OUT}/android_render_${file}/a.wav
    ARGS render ${ANDROID_DATA}/${file} -o a.wav --simulate --explain)
endforeach()
qvx_cli_case(android_render_notes RC 0
  STDOUT "alternative 2 of 7 is the first this device plays.*repeating entries are played once"
  ARGS render ${ANDROID_DATA}/every_v1_element.xml --explain)
qvx_cli_case(android_malformed RC 2 STDERR "bad_android\\.xml:3: primitive-effect\\.scale: '1\\.5'"
  ABSENT a.wav ARGS render ${DATA}/bad_android.xml -o a.wav)
qvx_cli_case(android_unplayable_frequency RC 2
  STDERR "low_frequency\\.xml:4: control-point\\.frequencyHz: frequency 20 Hz: the device plays"
  ABSENT a.json ARGS convert ${DATA}/low_frequency.xml -o a.json)

# convert: a vibration file written back is the same document; a clip
# becomes the version 2 file, warning of what did not carry over by event,
# --explain or not.
qvx_cli_case(android_convert_xml_to_xml RC 0 PRESENT ${OUT}/android_convert_xml_to_xml/b.xml
  ARGS convert ${DATA}/composition.xml -o b.xml)
qvx_cli_case(android_convert_clip_to_xml RC 0
  STDERR "warning: b.xml: transients written as the preset of their sharpness, which plays at its own \\(LOW_TICK below 34, TICK below 67, CLICK from 67 and for a TICK louder than TICK's strongest\\), scaled to read back at the transient's intensity: transient at 0 ms, transient at 120 ms.*transients whose intensity no scale of their preset plays on this device \\(scale 0 is the level felt clearly, 1 the preset's strongest\\), written at the nearest: transient at 0 ms \\(intensity 100 reads back as 93\\).*negative intensity written as its magnitude \\(the file has no polarity\\): transient at 760 ms"
  PRESENT ${OUT}/android_convert_clip_to_xml/b.xml ARGS convert ${EXAMPLES}/clicks.json -o b.xml)
# A clip of which the file can hold nothing is refused naming the file, which is not made.
qvx_cli_case(android_convert_nothing_to_hold RC 2
  STDERR "quorvantelix: c\\.xml: not written: the clip has no event the haptic file can hold"
  ABSENT ${OUT}/android_convert_nothing_to_hold/c.xml
  ARGS convert ${DATA}/shorter_than_a_period.json -o c.xml)
qvx_cli_case(android_convert_composition RC 0 PRESENT ${OUT}/android_convert_composition/b.json
  ARGS convert --android "SLOW_RISE 0.8, delay 20, CLICK" -o b.json)

# check reads them too, each for the device it checks on.
qvx_cli_case(android_check RC 0 STDOUT "composition\\.xml"
  ARGS check ${DATA}/composition.xml)
qvx_cli_case(android_check_malformed RC 2 STDERR "bad_android\\.xml:3: primitive-effect\\.scale"
  ARGS check ${DATA}/bad_android.xml)
