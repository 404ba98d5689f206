# Nothing is dropped or played silently: a clip that renders only zeros,
# looping keys and audio files, keys written twice, a .haptic without a
# version: each gets a warning naming it, also when only a file is written.
foreach(case
    "silent_envelope;silent_envelope.haptic;renders silence: all [0-9]+ samples of 201 ms are 0; every event rendered plays at intensity 0"
    "zero_intensity;zero_intensity.json;zero_intensity\\.json: renders silence"
    "fixed_wave_silence;fixed_wave.json;renders silence: .*fixed-wave path"
    "looping_keys;looping.ahap;ignored, no equivalent in this library: Loop \\(looping: the clip plays once\\), LoopCount \\(looping: the clip plays once\\), Pattern\\[0\\]\\.Event\\.EventLoopEnabled \\(looping: the clip plays once\\), Pattern\\[1\\]\\.Event\\.EventWaveformPath \\(an audio file: not played\\)"
    "duplicate_keys;duplicate_keys.json;duplicate_keys\\.json: 2 keys written twice in one object, the last value used: events\\[0\\]\\.intensity, fs"
    "no_version;no_version.haptic;no_version\\.haptic: no version; read as version 1")
  list(GET case 0 name)
  list(GET case 1 file)
  list(GET case 2 warning)
  qvx_cli_case(silent_${name} RC 0 STDERR "warning: .*${warning}" PRESENT ${OUT}/silent_${name}/a.wav
    ARGS render ${DATA}/${file} -o ${OUT}/silent_${name}/a.wav)
endforeach()
# Converting names them too (the silence of a render is only known once rendered).
qvx_cli_case(silent_looping_keys_convert RC 0 STDERR "warning: .*looping\\.ahap: ignored, no equivalent in this library: Loop"
  ARGS convert ${DATA}/looping.ahap -o ${OUT}/silent_looping_keys_convert/c.json)
