#!/bin/sh
# Assembles the Windows package: the programs and the library (stripped),
# the library's header and import library under sdk\, the sample part set
# as data\ with the demo design, and ReadMe.txt in Shift-JIS with CR LF;
# then zips the folder.
#   make-package.sh ZIP STAGE SAMPLEGEN STRIP VERSION README HEADER
#                   FIGMAKER FIGTOOL DLL IMPLIB DEF
set -eu
zip="$1"; stage="$2"; samplegen="$3"; strip="$4"; version="$5"; readme="$6"; header="$7"
figmaker="$8"; figtool="$9"; shift 9
dll="$1"; implib="$2"; def="$3"

if [ ! -x "$samplegen" ]; then
    echo "dist: no sample generator at $samplegen: build the native preset first (or set FIG_SAMPLEGEN)" >&2
    exit 1
fi
rm -rf "$stage" "$zip"
mkdir -p "$stage/sdk"
cp "$figmaker" "$figtool" "$dll" "$stage/"
"$strip" --strip-all "$stage/$(basename "$figmaker")" "$stage/$(basename "$figtool")"
"$strip" --strip-unneeded "$stage/$(basename "$dll")"
cp "$header" "$implib" "$def" "$stage/sdk/"
# samplegen writes the demo design beside a folder named data.
"$samplegen" "$stage/data" --no-preview

short=${version%.*}
tmp="$stage/ReadMe.utf8"
sed -e "s/@FIG_VERSION@/$version/g" -e "s/@FIG_VERSION_SHORT@/$short/g" "$readme" >"$tmp"
iconv -f UTF-8 -t CP932 "$tmp" >"$tmp.sjis"
sed 's/$/\r/' "$tmp.sjis" >"$stage/ReadMe.txt"
rm -f "$tmp" "$tmp.sjis"

cd "$(dirname "$stage")"
cmake -E tar cf "$zip" --format=zip "$(basename "$stage")"
echo "dist: $zip"
