#!/bin/sh
# The Windows package as a user gets it: what the zip holds, its ReadMe in
# Shift-JIS with CR LF; then unzipped into a fresh Wine prefix, the
# designer started from the unzipped folder (main window shown, catalogue
# found), and figtool.exe check and export run there.
#   dist_package_test.sh ZIP DIST_PROBE.EXE CMAKE_DIR
set -eu
zip="$1"; probe="$2"; cmakedir="$3"
work=$(mktemp -d "${TMPDIR:-/tmp}/fig_dist_XXXXXX")
prefix="$work/prefix"
export WINEPREFIX="$prefix" WINEARCH=win32 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
XVFB_PID=""
cleanup() {
    wineserver -k 2>/dev/null || true
    if [ -n "$XVFB_PID" ]; then kill "$XVFB_PID" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT INT TERM
fail() { echo "FAIL: $*"; exit 1; }
if [ -z "${DISPLAY:-}" ]; then
    . "$cmakedir/xvfb-start.sh"
    xvfb_start
fi

name=$(basename "$zip" .zip)
unzip -Z1 "$zip" >"$work/list" || fail "not a zip: $zip"
for f in figmaker.exe figtool.exe blitcore.dll sdk/blitcore.h sdk/libblitcore.dll.a sdk/blitcore.def \
         demo.tav ReadMe.txt data/body/sotai.png data/hair/bob/tav.inf data/hair/bob/before/bob_h.png; do
    grep -qxF "$name/$f" "$work/list" || fail "not in the zip: $name/$f"
done
grep -v "^$name/" "$work/list" && fail "entries outside $name/"

# ReadMe.txt: Shift-JIS, every line ended by CR LF, Japanese, naming the files.
unzip -p "$zip" "$name/ReadMe.txt" >"$work/ReadMe.txt"
iconv -f CP932 -t UTF-8 "$work/ReadMe.txt" >"$work/ReadMe.utf8" || fail "ReadMe.txt is not Shift-JIS"
lines=$(tr -cd '\n' <"$work/ReadMe.txt" | wc -c)
crlf=$(grep -c "$(printf '\r')\$" "$work/ReadMe.txt" || true)
[ "$lines" -gt 10 ] && [ "$lines" -eq "$crlf" ] || fail "ReadMe.txt: $lines lines, $crlf ended by CR LF"
for word in figmaker.exe figtool.exe blitcore.dll demo.tav 'data\' 'sdk\' 起動 書き出し; do
    grep -qF "$word" "$work/ReadMe.utf8" || fail "ReadMe.txt does not mention $word"
done

"$cmakedir/wine-prefix-init" "$prefix" >"$work/prefix.log" 2>&1 || fail "Wine prefix: $(cat "$work/prefix.log")"
unzip -q "$zip" -d "$prefix/drive_c"
cd "$prefix/drive_c/$name"

# The designer, started from its folder as a double click does.
hairs=$(ls -d data/hair/*/ | wc -l)
eyes=$(ls -d data/eye/*/ | wc -l)
wine "$probe" '.\figmaker.exe' "$hairs" "$eyes" >"$work/probe.txt" 2>&1 || fail "designer: $(cat "$work/probe.txt")"
LC_ALL=C grep -q "^main window: .*TAV" "$work/probe.txt" || fail "designer: $(cat "$work/probe.txt")"

# figtool from the same folder.
wine figtool.exe check >"$work/check.txt" 2>&1 || fail "figtool check: exit $?: $(cat "$work/check.txt")"
grep -q "^0 faults" "$work/check.txt" || fail "figtool check: $(cat "$work/check.txt")"
wine figtool.exe export demo.tav --out 'C:\out' >"$work/export.txt" 2>&1 || fail "figtool export: $(cat "$work/export.txt")"
# Two of the demo's dresses are marked, each with the eight expressions.
pictures=$(find "$prefix/drive_c/out" -name '*.png' | wc -l)
[ "$pictures" -eq 16 ] || fail "figtool export wrote $pictures pictures: $(cat "$work/export.txt")"
# The character's folder ﾃﾞﾓ, which Windows names in Unicode and Wine in UTF-8.
[ -f "$prefix/drive_c/out/ﾃﾞﾓ/macro.txt" ] || fail "no ﾃﾞﾓ\\macro.txt: $(ls "$prefix/drive_c/out")"
cat "$work/probe.txt"
echo "dist package: ok"
