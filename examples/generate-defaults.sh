#!/usr/bin/env bash
# Writes the built-in default actuator out as files. The numbers are derived
# in tools/cli/default_actuator.cpp from the motor's lumped model; run this
# after changing it and commit the result (a test checks the files match).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tool="${1:-$here/../build/release/tools/quorvantelix}"
"$tool" profile show --default --json "$here/default_profile.json" >/dev/null
"$tool" motor show --default --json "$here/default_motor.json" >/dev/null
