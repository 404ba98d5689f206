# Datasheet figures as rms or peak, and motors whose X_limit caps transients
# below the full level.
set(SHEET170 --resonance 170 --q 10 --mass 2.5 --resistance 8 --displacement-limit 0.8)
# 2 V rms and 1.5 g rms are the peaks 2.828427 V and 2.121320 g: the same record.
qvx_cli_command(motor_make_rms 0 "solved from 2\\.1213203[0-9]* g peak on a 100 g jig at 2\\.8284271[0-9]* V peak: 0\\.770875" "" "" "${OUT}/motor_make_rms/m.json"
  motor make ${SHEET170} --rated-voltage-rms 2 --rated-acceleration-rms 1.5 -o ${OUT}/motor_make_rms/m.json)
qvx_cli_command(motor_make_peak_and_rms 0 "Bl 0\\.770875" "" "" ""
  motor make ${SHEET170} --rated-voltage 2.8284271 --rated-acceleration-rms 1.5 -o ${OUT}/motor_make_peak_and_rms/m.json)
qvx_cli_command(motor_make_no_voltage 2 "" "the rated voltage is needed: --rated-voltage V peak or --rated-voltage-rms V rms" "${OUT}/motor_make_no_voltage/m.json" ""
  motor make ${SHEET170} --rated-acceleration 2 -o ${OUT}/motor_make_no_voltage/m.json)
qvx_cli_command(motor_make_both_voltages 2 "" "give --rated-voltage or --rated-voltage-rms, not both" "${OUT}/motor_make_both_voltages/m.json" ""
  motor make ${SHEET170} --rated-voltage 2 --rated-voltage-rms 2 --rated-acceleration 2 -o ${OUT}/motor_make_both_voltages/m.json)
qvx_cli_command(motor_make_help 0 "--rated-acceleration-rms.*--rated-voltage-rms|Q = pi f0 t / ln 10" "" "" ""
  motor make --help)

# A record capping transients at 1.5 V of a 2 V Umax: made, and said so.
file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/capped_motor.json
  "{\"mass\": 2.5, \"F0\": 170, \"dampF\": 463.888, \"Re\": 8, \"X_limit\": 1.5, \"Bl\": 0.77, \"blX0\": 0, \"blK\": 0, \"Umax\": 2}\n")
qvx_cli_command(profile_make_capped 0 "transients capped by the motor's X_limit of 1\\.5 V: full-intensity clicks are tuned to reach 0\\.750 of Umax" "" "" "${OUT}/profile_make_capped/p.bin"
  profile make -m ${CMAKE_CURRENT_BINARY_DIR}/capped_motor.json -o ${OUT}/profile_make_capped/p.bin)

# The laws of a made profile, said in its summary, written into the report
# and drawn; a law that does not exist is refused naming the option.
qvx_cli_command(profile_make_laws 0 "intensity law quarter-cosine, sharpness law equal-sensation|felt strength on the jig" "" ""
  "${OUT}/profile_make_laws/p.json|${OUT}/profile_make_laws/felt.svg|${OUT}/profile_make_laws/r.json"
  profile make -m ${DATA}/z_axis_150_motor.json -o ${OUT}/profile_make_laws/p.json --intensity-law quarter-cosine
  --sharpness-law equal-sensation --plot ${OUT}/profile_make_laws/felt.svg --json ${OUT}/profile_make_laws/r.json)
qvx_cli_command(profile_make_default_laws 0 "intensity law square-acceleration, sharpness law full-drive|intensity gain 1 exp -1|intensity gain 0.5 exp" "" ""
  "${OUT}/profile_make_default_laws/p.json"
  profile make -m ${DATA}/z_axis_150_motor.json -o ${OUT}/profile_make_default_laws/p.json)
qvx_cli_command(profile_make_held_law 0 "intensity law linear-acceleration, sharpness law held-target" "" ""
  "${OUT}/profile_make_held_law/p.json"
  profile make -m ${DATA}/z_axis_150_motor.json -o ${OUT}/profile_make_held_law/p.json --intensity-law linear-acceleration
  --sharpness-law held-target)
qvx_cli_command(profile_make_bad_law 2 "" "--sharpness-law: equal is not one of full-drive, equal-sensation or held-target; did you mean equal-sensation\\?" "${OUT}/profile_make_bad_law/p.json" ""
  profile make -m ${DATA}/z_axis_150_motor.json -o ${OUT}/profile_make_bad_law/p.json --sharpness-law equal)
qvx_cli_command(profile_make_plot_format 2 "" "unknown plot format" "${OUT}/profile_make_plot_format/p.json" ""
  profile make -m ${DATA}/z_axis_150_motor.json -o ${OUT}/profile_make_plot_format/p.json --plot ${OUT}/profile_make_plot_format/f.pdf)
