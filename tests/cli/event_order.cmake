# Event order: transients are stored before the continuous events they may
# lie on, unless --keep-order keeps the file's order, in render and convert.
qvx_cli_case(keep_order_render RC 0
  STDOUT "events rendered: 4 of 4|events kept in the order given \\(--keep-order\\)"
  ARGS render ${DATA}/out_of_order.json --keep-order --explain)
qvx_cli_case(keep_order_convert RC 0
  STDOUT "start.:300,.*start.:0,.type.:.continuous.*start.:100,.type.:.transient.,.duration.:0,.intensity.:71"
  ARGS convert ${DATA}/out_of_order.json --keep-order -o -)
qvx_cli_case(mixing_order_convert RC 0
  STDOUT "start.:100,.*start.:100,.*start.:300,.*start.:0,.type.:.continuous"
  ARGS convert ${DATA}/out_of_order.json -o -)
# Users read events in their file's order: the simulated events' table
# numbers and lists them as the file does, whatever order they are stored in.
qvx_cli_case(simulate_file_order RC 0
  STDOUT "\n0 +transient +300\\.0[^\n]*\n1 +continuous +0\\.0[^\n]*\n2 +transient +100\\.0[^\n]*\n3 +transient +100\\.0"
  ARGS render ${DATA}/out_of_order.json --simulate)
qvx_cli_case(check_file_order RC 0 STDOUT "\n0 +transient +300 [^\n]*\n1 +continuous +0 "
  ARGS check ${DATA}/out_of_order.json)
