# Every plotting command takes the plot's size, and those with a time axis
# the stretch of time it shows; values outside the options' ranges are
# refused naming the option, with nothing written.
foreach(case
    "render;render;${CLIP};--plot;p.svg;--width;800;--height;500;--from;100;--to;600"
    "render_png;render;${CLIP};--plot;p.png;--width;400;--height;300"
    "simulate;render;${CLIP};--simulate;--plot;p.svg;--width;900;--from;200"
    "dropped;render;${DATA}/out_of_order.json;--duration;150;--plot;p.svg"
    "bank;profile;show;--plot;p.svg;--width;700;--height;600;--to;10"
    "foam;profile;foam;--step;25;--plot;p.svg;--width;640;--height;400"
    "felt;profile;make;-m;${DATA}/z_axis_150_motor.json;-o;made.json;--plot;p.svg;--width;600")
  list(GET case 0 name)
  list(SUBLIST case 1 -1 command)
  list(FIND command "--plot" at)
  math(EXPR at "${at} + 1")
  list(GET command ${at} file)
  qvx_cli_case(plot_view_${name} RC 0 PRESENT ${OUT}/plot_view_${name}/${file} ARGS ${command})
endforeach()
foreach(case
    "width;--width: 10 is out of range. valid range 400 to 10000 \\(px\\);render;${CLIP};--plot;p.svg;--width;10"
    "height;--height: 20000 is out of range. valid range 300 to 10000 \\(px\\);profile;show;--plot;p.svg;--height;20000"
    "from;--from: -5 is out of range. valid range 0 ms or more;render;${CLIP};--plot;p.svg;--from;-5"
    "to;--to: 100 is out of range. valid range above --from \\(ms\\);render;${CLIP};--plot;p.svg;--from;200;--to;100"
    "foam_has_no_time;--from;profile;foam;--plot;p.svg;--from;100")
  list(GET case 0 name)
  list(GET case 1 message)
  list(SUBLIST case 2 -1 command)
  qvx_cli_case(plot_view_refused_${name} RC 2 STDERR "${message}" ABSENT ${OUT}/plot_view_refused_${name}/p.svg
    ARGS ${command})
endforeach()
