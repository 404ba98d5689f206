#!/usr/bin/env bash
# Fails if a project include names no module, names a file that is not
# there, or points up or sideways across the layers.
#
# Every project include is written from the repository root, so the first
# folder of the path says which module it reaches. The table below is the
# layering the documentation draws: each module may include itself and what
# it lists. The library is reached through its one internal face,
# src/internal.h; tests, benchmarks and fuzz targets may reach anything.
#
# usage: check_include_layers.sh SOURCE_DIR
set -euo pipefail
cd "$1"

declare -A allowed=(
  [src]="src"
  [common]="common"
  [clip]="clip common src/internal.h"
  [sim]="sim clip common src/internal.h"
  [bringup]="bringup sim clip common src/internal.h"
  [android]="android sim clip common src/internal.h"
  [toolkit]="toolkit android bringup sim clip common src/internal.h"
  [tools]="tools toolkit android bringup sim clip common src/internal.h"
  [python]="python toolkit android bringup sim clip common src/internal.h"
  [examples]="android bringup clip common"
)
anything="src common clip sim bringup android toolkit tools python tests bench fuzz examples platform include"

faults=0
while IFS= read -r hit; do
  file=${hit%%:*}
  rest=${hit#*:}
  line=${rest%%:*}
  target=$(sed -E 's/^.*#[[:space:]]*include[[:space:]]+"([^"]+)".*$/\1/' <<<"$rest")
  module=${file%%/*}
  root=${target%%/*}
  if [ ! -f "$target" ]; then
    echo "$file:$line: \"$target\" does not name a file from the repository root" >&2
    faults=$((faults + 1))
    continue
  fi
  rules=${allowed[$module]-$anything}
  ok=0
  for rule in $rules; do
    if [ "$target" = "$rule" ] || [ "$root" = "$rule" ]; then ok=1; break; fi
  done
  if [ "$ok" -eq 0 ]; then
    echo "$file:$line: $module may not include \"$target\" (allowed: $rules)" >&2
    faults=$((faults + 1))
  fi
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+/[^"]+"' \
           --include='*.h' --include='*.c' --include='*.cpp' \
           src common clip sim bringup android toolkit tools python tests bench fuzz examples 2>/dev/null || true)

if [ "$faults" -ne 0 ]; then
  echo "$faults include(s) break the layering" >&2
  exit 1
fi
echo "every include names its module and points down the layers"
