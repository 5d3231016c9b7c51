#!/usr/bin/env bash
# Formats Varn's C++ sources in app/, host/, tests/, bench/ and backend/server/ with the repository's
# .clang-format. Generated files (they live in the build tree) and third-party code are not touched.
#
#   scripts/format.sh              formats every file in place
#   scripts/format.sh --check      lists the files that are not formatted and exits 1 if there is one
#   scripts/format.sh [--check] FILE...   only these files
#
# Environment: CLANG_FORMAT picks the binary (default clang-format-14, else clang-format). Other versions
# of clang-format break some lines differently, so the check is meant to run with version 14.
set -euo pipefail
cd "$(dirname "$0")/.."

folders=(app host tests bench backend/server)
# Path parts that mark code this project does not own.
excluded='(^|/)(third_party|3rdparty|vendor|external|generated)/|_autogen/'

check=false
files=()
for arg in "$@"; do
    case "$arg" in
    --check) check=true ;;
    -h | --help)
        sed -n '2,10p' "$0"
        exit 0
        ;;
    *) files+=("$arg") ;;
    esac
done

format=${CLANG_FORMAT:-}
if [ -z "$format" ]; then
    for candidate in clang-format-14 clang-format; do
        if command -v "$candidate" >/dev/null 2>&1; then
            format=$candidate
            break
        fi
    done
fi
if [ -z "$format" ]; then
    echo "format.sh: clang-format not found (Debian package clang-format)" >&2
    exit 2
fi
version=$("$format" --version | sed -n 's/.*version \([0-9]*\)\..*/\1/p')
if [ "$version" != 14 ]; then
    echo "format.sh: warning: $format is version $version; the style is checked with version 14" >&2
fi

if [ ${#files[@]} -eq 0 ]; then
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        # Tracked files and new ones that are not ignored, so build trees never count.
        mapfile -t files < <(git ls-files --cached --others --exclude-standard -- "${folders[@]}" | sort -u)
    else
        mapfile -t files < <(find "${folders[@]}" -type f | sort)
    fi
    mapfile -t files < <(printf '%s\n' "${files[@]}" | grep -E '\.(cpp|cc|cxx|h|hh|hpp)$' | grep -Ev "$excluded" || true)
fi
# A file listed by git but deleted in the work tree is not there to format.
existing=()
for file in "${files[@]}"; do
    [ -f "$file" ] && existing+=("$file")
done
if [ ${#existing[@]} -eq 0 ]; then
    echo "format.sh: no file to format" >&2
    exit 0
fi

if ! $check; then
    "$format" --style=file -i "${existing[@]}"
    exit 0
fi

# --dry-run reports every place that would change; one line per file is enough here.
unformatted=$("$format" --style=file --dry-run -ferror-limit=1 "${existing[@]}" 2>&1 \
    | sed -n 's/^\(.*\):[0-9]*:[0-9]*: \(warning\|error\): code should be clang-formatted.*/\1/p' | sort -u)
if [ -n "$unformatted" ]; then
    printf '%s\n' "$unformatted"
    echo "format.sh: $(printf '%s\n' "$unformatted" | wc -l) of ${#existing[@]} files are not formatted;" \
        "run scripts/format.sh to format them" >&2
    exit 1
fi
echo "format.sh: all ${#existing[@]} files are formatted"
