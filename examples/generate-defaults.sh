#!/usr/bin/env bash
# Writes the built-in default actuator out as files: its motor record, and
# the profile `profile make` makes for it under the built-in's laws, which is
# what the tool builds in.
# Run after changing the motor or the bring-up module and commit the result
# (a test checks the files match).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
tool="${1:-$here/../build/release/tools/quorvantelix}"
"$tool" motor show --default --json "$here/default_motor.json" >/dev/null
"$tool" profile make "$here/default_motor.json" -o "$here/default_profile.json" \
  --sharpness-law equal-sensation >/dev/null
