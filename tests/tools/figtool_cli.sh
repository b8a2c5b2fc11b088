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

# The same report for editors and CI, with files named from here.
"$tool" check "$dir" --format gcc > "$dir/gcc.txt"; rc=$?
[ $rc -eq 1 ] || fail "check --format gcc: exit $rc"
grep -qxF "$dir/data/body/sotai.png: error: missing (the body picture)" "$dir/gcc.txt" || fail "gcc: $(cat "$dir/gcc.txt")"
"$tool" check "$dir" --json > "$dir/json.txt"; rc=$?
[ $rc -eq 1 ] || fail "check --json: exit $rc"
grep -qxF "{\"severity\": \"error\", \"file\": \"$dir/data/body/sotai.png\", \"line\": null, \"message\": \"missing (the body picture)\"}" \
    "$dir/json.txt" || fail "json: $(cat "$dir/json.txt")"
grep -qv '^{' "$dir/json.txt" && fail "json: a line that is no object: $(cat "$dir/json.txt")"
"$tool" check "$dir" --format msvc 2>/dev/null; [ $? -eq 2 ] || fail "unknown format"

# A folder named in UTF-8, as every tool here writes it, is listed by its
# Shift-JIS name (shown as UTF-8 again); a name that is not UTF-8 is left
# out and named by the check; an argument that is not UTF-8 is refused.
mkdir -p "$dir/data/hair/ツイン" "$dir/data/hair/$(printf 'bad\377')"
printf 'Name = "\203c\203C\203\223"; Folder = "twin";\n' > "$dir/data/hair/ツイン/tav.inf"
printf 'Name = "x"; Folder = "bad";\n' > "$dir/data/hair/$(printf 'bad\377')/tav.inf"
out=$("$tool" catalogue "$dir") || fail "catalogue with a UTF-8 folder: exit status $?"
printf '%s\n' "$out" | grep -qx "$(printf 'hairs\t1\tツイン\ttwin\t./data/hair/ツイン\t0,0,0')" || fail "UTF-8 folder: $out"
printf '%s\n' "$out" | grep -q 'bad' && fail "a name that is not UTF-8 listed: $out"
"$tool" check "$dir" | grep -qxF 'fault: ./data/hair/bad<0xFF>: the name has no Shift-JIS form, the folder is left out' \
    || fail "left-out folder not named"
"$tool" check "$dir/data/hair/$(printf 'bad\377')" 2>"$dir/err.txt"; rc=$?
[ $rc -eq 2 ] || fail "argument that is not UTF-8: exit $rc"
grep -qF 'bad<0xFF>: the name has no Shift-JIS form' "$dir/err.txt" || fail "argument message: $(cat "$dir/err.txt")"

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
