#!/usr/bin/env bash
# Runs clang-tidy with the repository's .clang-tidy over Varn's own sources (app/, host/, backend/server/)
# and exits 1 when it reports anything. Needs a configured and built tree: the Qt sources include headers
# that moc and the QML type registrar generate during the build.
#
#   scripts/tidy.sh                      every source file
#   scripts/tidy.sh app/ui/board         only files whose path matches one of the given regular expressions
#   scripts/tidy.sh --tests              the tests too (slower: they pull in gtest and the whole app)
#
# Environment: BUILD_DIR (default build), JOBS (default 2), CLANG_TIDY (default clang-tidy or clang-tidy-14).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

build=${BUILD_DIR:-build}
jobs=${JOBS:-2}
folders=(app host backend/server)
filters=()
for arg in "$@"; do
  case "$arg" in
  --tests) folders+=(tests) ;;
  -h | --help)
    sed -n '2,10p' "$0"
    exit 0
    ;;
  *) filters+=("$arg") ;;
  esac
done

tidy=${CLANG_TIDY:-}
if [ -z "$tidy" ]; then
  for candidate in clang-tidy clang-tidy-14; do
    if command -v "$candidate" >/dev/null 2>&1; then
      tidy=$candidate
      break
    fi
  done
fi
if [ -z "$tidy" ]; then
  echo "tidy.sh: clang-tidy not found (Debian package clang-tidy)" >&2
  exit 2
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "tidy.sh: $build/compile_commands.json is missing; configure and build first:" >&2
  echo "  cmake -S . -B $build -G Ninja && cmake --build $build" >&2
  exit 2
fi

# A compilation database of just the files to check, without the flags clang does not know (the build
# uses GCC). Generated sources (moc, rcc, type registrations) live in the build tree and are left out.
database_dir="$build/tidy"
mkdir -p "$database_dir"
python3 - "$build/compile_commands.json" "$database_dir/compile_commands.json" "$root" "${folders[@]}" <<'EOF'
import json, os, shlex, sys

source, target, root, *folders = sys.argv[1:]
prefixes = [os.path.join(root, folder) + os.sep for folder in folders]
gcc_only = ("-fconcepts-diagnostics-depth", "-fno-semantic-interposition", "-fcoroutines",
            "-Wno-maybe-uninitialized", "-Wno-stringop-overflow", "-Wno-dangling-reference",
            "-fno-fat-lto-objects", "-flto=auto", "-fstack-clash-protection")
kept = []
for entry in json.load(open(source)):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if not any(path.startswith(prefix) for prefix in prefixes):
        continue
    arguments = entry.get("arguments") or shlex.split(entry["command"])
    arguments = [a for a in arguments if not a.startswith(gcc_only) and a != "-Winvalid-pch"]
    # A precompiled header of the build is GCC's; the clang driver would load the .gch next to an
    # -include'd header, so the header is handed to the front end directly and read as text.
    rewritten = []
    for argument in arguments:
        if rewritten and rewritten[-1] == "-include" and argument.endswith(("cmake_pch.hxx", "cmake_pch.h")):
            rewritten[-1:] = ["-Xclang", "-include", "-Xclang"]
        rewritten.append(argument)
    arguments = rewritten
    kept.append({"directory": entry["directory"], "file": path, "arguments": arguments})
json.dump(kept, open(target, "w"), indent=1)
EOF

mapfile -t files < <(python3 -c 'import json,sys; print("\n".join(e["file"] for e in json.load(open(sys.argv[1]))))' \
  "$database_dir/compile_commands.json")
if [ ${#filters[@]} -gt 0 ]; then
  pattern=$(IFS='|'; echo "${filters[*]}")
  mapfile -t files < <(printf '%s\n' "${files[@]}" | grep -E -- "$pattern" || true)
fi
if [ ${#files[@]} -eq 0 ]; then
  echo "tidy.sh: no file to check" >&2
  exit 2
fi

# Diagnostics in the project's own headers count too; Qt's, the standard library's and generated ones
# do not.
header_filter="^$root/($(IFS='|'; echo "${folders[*]}"))/"
# Warning options GCC knows and clang does not are not findings.
extra_args=(--extra-arg=-Wno-unknown-warning-option --extra-arg=-Wno-unused-command-line-argument)

log="$database_dir/clang-tidy.log"
echo "tidy.sh: checking ${#files[@]} files with $tidy, $jobs at a time"
status=0
run_tidy=$(command -v "run-clang-tidy${tidy#clang-tidy}" 2>/dev/null || command -v run-clang-tidy 2>/dev/null || true)
if [ -n "$run_tidy" ]; then
  # run-clang-tidy takes regular expressions; anchored full paths select exactly these files.
  regexes=()
  for file in "${files[@]}"; do
    regexes+=("^$(printf '%s' "$file" | sed 's/[][\.*^$+?(){}|]/\\&/g')\$")
  done
  "$run_tidy" -clang-tidy-binary "$(command -v "$tidy")" -p "$database_dir" -j "$jobs" -quiet \
    -header-filter "$header_filter" "${extra_args[@]/--/-}" "${regexes[@]}" >"$log" 2>&1 || status=$?
else
  printf '%s\0' "${files[@]}" \
    | xargs -0 -n 1 -P "$jobs" "$tidy" -p "$database_dir" --quiet --header-filter="$header_filter" \
      "${extra_args[@]}" >"$log" 2>&1 || status=$?
fi

# A header included by several files is reported once per file: show each place once.
count=$(python3 - "$log" "$root/" <<'PY'
import re, sys

log, root = sys.argv[1:]
head = re.compile(r"^/.+:\d+:\d+: (warning|error|note): ")
# Lines that are neither a diagnostic nor its source excerpt: counts, hints, run-clang-tidy's commands.
noise = re.compile(r"^(\d+ (warning|error)s? .*generated|Suppressed \d+ warnings|Use -header-filter|\S*clang-tidy)")
seen, blocks, current = set(), [], None
# run-clang-tidy always asks for colours.
colour = re.compile(r"\x1b\[[0-9;]*m")
for line in open(log, errors="replace"):
    line = colour.sub("", line)
    match = head.match(line)
    if match:
        if match.group(1) != "note":
            current = None if line in seen else []
            seen.add(line)
            if current is not None:
                blocks.append(current)
    elif noise.match(line):
        current = None
        continue
    if current is not None:
        current.append(line.replace(root, ""))
for block in blocks:
    sys.stderr.write("".join(block))
print(len(blocks))
PY
)
if [ "$count" -gt 0 ]; then
  echo "tidy.sh: $count findings (full output in $log)" >&2
  exit 1
fi
if [ "$status" -ne 0 ]; then
  cat "$log" >&2
  echo "tidy.sh: clang-tidy failed (exit $status)" >&2
  exit 1
fi
echo "tidy.sh: no findings"
