#!/usr/bin/env bash
# Rebuilds the bundled fonts (assets/fonts) and the icon font (assets/icons) from pinned npm
# packages. The results are committed; the build never runs this. To update a font, change its
# version below, run the script and look at the interface before committing.
#
# Needs npm, woff2_decompress and a python3 with fontTools
# (Debian: apt-get install npm woff2 python3-fonttools).
#
# What it does to the upstream files, and why:
# - fontsource ships each weight as separate Latin and Latin Extended subsets that share one
#   family and style name. A font database keeps one face per family and style, so the second
#   subset would hide the first; the two subsets of each weight are merged into one file.
# - The static DM Sans instances are named "DM Sans 9pt"; they are renamed to "DM Sans".
#   Kalam Light has no typographic family name and would form a family of its own; it gets
#   "Kalam" / "Light" so a request for Kalam at weight 300 finds it.
# - Material Symbols is variable only in its fill axis; it is pinned to the outlined instance
#   (fill 0), which drops the variation data, and named "Material Symbols Rounded".
set -euo pipefail

FRAUNCES_VERSION=5.3.0
DM_SANS_VERSION=5.3.0
KALAM_VERSION=5.3.0
MATERIAL_SYMBOLS_VERSION=0.47.5

repo="$(cd "$(dirname "$0")/.." && pwd)"
fonts_dir="$repo/assets/fonts"
icons_dir="$repo/assets/icons"

python=""
for candidate in python3 /usr/bin/python3; do
  if command -v "$candidate" >/dev/null && "$candidate" -c 'import fontTools' 2>/dev/null; then
    python="$candidate"
    break
  fi
done
for tool in npm woff2_decompress; do
  if ! command -v "$tool" >/dev/null; then
    echo "fetch-fonts: $tool is missing (Debian: apt-get install npm woff2 python3-fonttools)" >&2
    exit 1
  fi
done
if [ -z "$python" ]; then
  echo "fetch-fonts: python3 with fontTools is missing (Debian: apt-get install python3-fonttools)" >&2
  exit 1
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

unpack() {  # unpack PACKAGE VERSION -> prints the folder of the unpacked package
  local package="$1" version="$2"
  local tarball
  tarball="$(cd "$work" && npm pack --silent "$package@$version" | tail -n 1)"
  local folder="$work/${tarball%.tgz}"
  mkdir -p "$folder"
  tar -xzf "$work/$tarball" -C "$folder"
  echo "$folder/package"
}

fraunces="$(unpack @fontsource/fraunces "$FRAUNCES_VERSION")"
dm_sans="$(unpack @fontsource/dm-sans "$DM_SANS_VERSION")"
kalam="$(unpack @fontsource/kalam "$KALAM_VERSION")"
symbols="$(unpack @material-symbols/font-400 "$MATERIAL_SYMBOLS_VERSION")"

for woff2 in "$fraunces"/files/*-latin*-normal.woff2 "$dm_sans"/files/*-latin*.woff2 \
  "$kalam"/files/*-latin*-normal.woff2 "$symbols"/material-symbols-rounded.woff2; do
  woff2_decompress "$woff2" >/dev/null
done

mkdir -p "$fonts_dir" "$icons_dir"
rm -f "$fonts_dir"/*.ttf "$icons_dir"/*.ttf

# One line per bundled face: source folder, fontsource file stem, weight, style, family, style name.
faces="$work/faces.tsv"
{
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$dm_sans/files" dm-sans 400 normal "DM Sans" Regular
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$dm_sans/files" dm-sans 400 italic "DM Sans" Italic
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$dm_sans/files" dm-sans 500 normal "DM Sans" Medium
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$dm_sans/files" dm-sans 600 normal "DM Sans" SemiBold
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$dm_sans/files" dm-sans 700 normal "DM Sans" Bold
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$dm_sans/files" dm-sans 800 normal "DM Sans" ExtraBold
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$fraunces/files" fraunces 400 normal Fraunces Regular
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$fraunces/files" fraunces 600 normal Fraunces SemiBold
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$fraunces/files" fraunces 700 normal Fraunces Bold
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$kalam/files" kalam 300 normal Kalam Light
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$kalam/files" kalam 400 normal Kalam Regular
  printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$kalam/files" kalam 700 normal Kalam Bold
} >"$faces"

"$python" - "$faces" "$fonts_dir" "$symbols/material-symbols-rounded.ttf" "$icons_dir" <<'PYTHON'
import sys
from fontTools import merge
from fontTools.ttLib import TTFont
from fontTools.varLib import instancer

faces_path, fonts_dir, symbols_path, icons_dir = sys.argv[1:5]

RIBBI = {"Regular", "Italic", "Bold", "Bold Italic"}


def set_names(font, family, style):
    """Names the face so that every weight falls into one family."""
    legacy_family = family if style in RIBBI else f"{family} {style}"
    legacy_style = style if style in RIBBI else "Regular"
    names = {
        1: legacy_family,
        2: legacy_style,
        4: f"{family} {style}",
        6: f"{family.replace(' ', '')}-{style.replace(' ', '')}",
        16: family,
        17: style,
    }
    table = font["name"]
    for name_id, value in names.items():
        table.removeNames(nameID=name_id)
        table.setName(value, name_id, 3, 1, 0x409)
        table.setName(value, name_id, 1, 0, 0)


with open(faces_path, encoding="utf-8") as faces:
    for line in faces:
        folder, stem, weight, slope, family, style = line.rstrip("\n").split("\t")
        subsets = [f"{folder}/{stem}-{subset}-{weight}-{slope}.ttf" for subset in ("latin", "latin-ext")]
        font = merge.Merger().merge(subsets)
        set_names(font, family, style)
        # Keep the upstream dates, so that running the script again gives the same bytes.
        upstream = TTFont(subsets[0])["head"]
        font["head"].created = upstream.created
        font["head"].modified = upstream.modified
        font.recalcTimestamp = False
        target = f"{fonts_dir}/{family.replace(' ', '')}-{style}.ttf"
        font.save(target)
        print(target)

symbols = instancer.instantiateVariableFont(TTFont(symbols_path), {"FILL": 0})
set_names(symbols, "Material Symbols Rounded", "Regular")
symbols.recalcTimestamp = False
target = f"{icons_dir}/MaterialSymbolsRounded.ttf"
symbols.save(target)
print(target)
PYTHON

cp "$dm_sans/LICENSE" "$fonts_dir/OFL-DMSans.txt"
cp "$fraunces/LICENSE" "$fonts_dir/OFL-Fraunces.txt"
cp "$kalam/LICENSE" "$fonts_dir/OFL-Kalam.txt"
cp "$symbols/LICENSE" "$icons_dir/LICENSE-MaterialSymbols.txt"

echo "fetch-fonts: done; versions: fraunces $FRAUNCES_VERSION, dm-sans $DM_SANS_VERSION," \
  "kalam $KALAM_VERSION, material-symbols $MATERIAL_SYMBOLS_VERSION"
