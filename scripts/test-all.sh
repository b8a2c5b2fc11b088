#!/bin/sh
# Builds the native, native-asan (AddressSanitizer + UBSan) and win32 presets
# and runs their test suites; prints one summary line per
# suite and exits non-zero when anything failed.
set -u
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
log=build/logs
mkdir -p "$log"
status=0
summary=""

suite() {
    name="$1"; shift
    printf '== %s\n' "$name"
    if "$@" >"$log/$name.log" 2>&1; then
        line=$(grep -E 'tests passed|tests failed' "$log/$name.log" | tail -n1)
        summary="$summary\n  $name: ok ${line:+($line)}"
    else
        tail -n 40 "$log/$name.log"
        line=$(grep -E 'tests passed|tests failed' "$log/$name.log" | tail -n1)
        summary="$summary\n  $name: FAILED ${line:+($line)} - see $log/$name.log"
        status=1
    fi
}

suite native-build sh -c "cmake --preset native && cmake --build --preset native -j $jobs"
suite native-tests ctest --preset native -j "$jobs"
suite asan-build sh -c "cmake --preset native-asan && cmake --build --preset native-asan -j $jobs"
suite asan-tests ctest --preset native-asan -j "$jobs"
suite win32-build sh -c "cmake --preset win32 && cmake --build --preset win32 -j $jobs"
suite win32-tests scripts/wine-session "$(pwd)/build/win32/wineprefix" ctest --preset win32 -j 4

printf "summary:%b\n" "$summary"
[ $status -eq 0 ] && echo "all suites passed" || echo "some suites FAILED"
exit $status
