#!/usr/bin/env bash
# Runs qmllint over QML files and fails on any warning, except three kinds that Qt 6.4's qmllint gives
# for code that is right:
#  - An id inside a control's contentItem ("deferred-property-id"): it makes the assignment immediate,
#    which costs something only where a style's default item is replaced. Varn's controls are built on
#    QtQuick.Templates, which have no default items.
#  - "Unqualified access" to an id of the same file from inside a delegate or an inline Component. Such
#    components are created in the file's own context, so the id resolves; 6.4's qmllint cannot know that,
#    and "pragma ComponentBehavior: Bound", which tells it so in Qt 6.5, does not exist in 6.4.
#  - A property of type QQmlPropertyMap (Theme.colors): Qt 6.4 describes that type to no tool, and its
#    keys are made at run time.
# Usage: run_qmllint.sh QMLLINT IMPORT_DIR FILE...
set -uo pipefail

qmllint=${1:?usage: run_qmllint.sh QMLLINT IMPORT_DIR FILE...}
import_dir=${2:?usage: run_qmllint.sh QMLLINT IMPORT_DIR FILE...}
shift 2

output=$("$qmllint" -I "$import_dir" --deferred-property-id disable "$@" 2>&1)
status=$?
# qmllint exits 255 when it warns; a signal ends it with 128 + the signal's number.
if [ "$status" -gt 128 ] && [ "$status" -ne 255 ]; then
  printf '%s\n' "$output"
  echo "run_qmllint.sh: qmllint died (exit $status)" >&2
  exit 1
fi

# qmllint prints each finding as a "Warning: FILE:LINE:COLUMN: MESSAGE" line, then the source line and a
# line of carets under the offending name.
findings=0
accepted=0
mapfile -t lines <<<"$output"
for ((i = 0; i < ${#lines[@]}; i++)); do
  line=${lines[i]}
  [[ "$line" =~ ^(Warning|Error):\ (.+):([0-9]+):([0-9]+):\ (.*)$ ]] || continue
  file=${BASH_REMATCH[2]}
  message=${BASH_REMATCH[5]}
  source=${lines[i + 1]:-}
  carets=${lines[i + 2]:-}
  if [[ "$message" == 'Type "QQmlPropertyMap" of property '* ]]; then
    accepted=$((accepted + 1))
    continue
  fi
  if [ "$message" = "Unqualified access" ] && [[ "$carets" =~ ^([[:space:]]*)(\^+) ]]; then
    name=${source:${#BASH_REMATCH[1]}:${#BASH_REMATCH[2]}}
    if [[ "$name" =~ ^[A-Za-z_][A-Za-z0-9_]*$ ]] \
      && grep -Eq "(^|[{;[:space:]])id:[[:space:]]*$name([[:space:]};]|$)" "$file" 2>/dev/null; then
      accepted=$((accepted + 1))
      continue
    fi
  fi
  findings=$((findings + 1))
  printf '%s\n%s\n%s\n' "$line" "$source" "$carets"
done

echo "run_qmllint.sh: $# files, $findings findings, $accepted accepted warnings of Qt 6.4's qmllint"
[ "$findings" -eq 0 ]
