#!/bin/sh
# figtool as a program: exit statuses and UTF-8 output on this system.
#   figtool_cli.sh FIGTOOL
set -u
tool="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$dir/data/hair/long"
# Name is ロング in Shift-JIS.
printf 'Name = "\203\215\203\223\203O";\nFolder = "long";\nColor = 0x0080FF;\n' > "$dir/data/hair/long/tav.inf"

out=$("$tool" catalogue "$dir") || fail "catalogue exit status $?"
# Paths in the system's form.
printf '%s\n' "$out" | grep -qx "$(printf 'hairs\t0\tロング\tlong\t./data/hair/long\t0,128,255')" || fail "catalogue line: $out"
printf '%s\n' "$out" | grep -q "$(printf 'accessories\t0\tなし')" || fail "none entry: $out"
json=$("$tool" catalogue "$dir" --json) || fail "json exit status"
printf '%s\n' "$json" | grep -qF '"name": "ロング", "folder": "long", "path": "./data/hair/long", "color": [0, 128, 255]' || fail "json: $json"

"$tool" check "$dir" > "$dir/report.txt"; rc=$?
[ $rc -eq 1 ] || fail "check of a pack without pictures: exit $rc"
grep -qF 'fault: missing ./data/body/sotai.png (the body picture)' "$dir/report.txt" || fail "report: $(cat "$dir/report.txt")"

"$tool" tokens "$dir/data/hair/long/tav.inf" > "$dir/tokens.txt" || fail "tokens exit status"
grep -qx "$(printf '3\tTOKEN_STRING\tロング')" "$dir/tokens.txt" || fail "tokens: $(cat "$dir/tokens.txt")"

"$tool" check "$dir/nowhere" 2>/dev/null; [ $? -eq 2 ] || fail "missing folder"
"$tool" 2>/dev/null; [ $? -eq 2 ] || fail "usage"
"$tool" --help | grep -q "usage: figtool tokens FILE" || fail "--help output"
"$tool" --help >/dev/null; [ $? -eq 0 ] || fail "--help exit status"
"$tool" tokens "$dir/data" 2>/dev/null; [ $? -eq 2 ] || fail "tokens of a folder"
mkdir -p "$dir/bare"; "$tool" catalogue "$dir/bare" >/dev/null 2>&1; [ $? -eq 1 ] || fail "catalogue without data"
"$tool" --help | grep -qF -- "--data DIR: the part pack's data folder, or the folder that holds it" || fail "--help on --data"
# Export and sheet over a folder without parts: nothing written, and why.
for command in "export $dir/x.tav --data $dir/bare --out $dir/o" "sheet $dir/x.tav --data $dir/bare --out $dir/o.png"; do
    $tool $command 2> "$dir/err.txt"; rc=$?
    [ $rc -eq 2 ] || fail "$command: exit $rc"
    grep -qF "no part folder under $dir/bare: no data folder (./data is missing)" "$dir/err.txt" || fail "$command: $(cat "$dir/err.txt")"
    [ ! -e "$dir/o" ] && [ ! -e "$dir/o.png" ] || fail "$command wrote something"
done
echo "figtool_cli: ok"
