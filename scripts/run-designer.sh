#!/bin/sh
# Builds the win32 designer, generates the sample data when needed and starts
# the designer under Wine in sample/ (the folder that holds "data"). Without a
# display it runs on Xvfb and saves a screenshot of the main window.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
jobs=$(nproc 2>/dev/null || echo 2)

echo "run: building the win32 designer"
cmake --preset win32 >/dev/null
cmake --build --preset win32 -j "$jobs" >build/win32-build.log 2>&1 || { tail -n 30 build/win32-build.log; exit 1; }

if [ -f tools/samplegen/CMakeLists.txt ]; then
    echo "run: building the sample generator"
    cmake --preset native >/dev/null
    cmake --build --preset native -j "$jobs" --target samplegen >build/native-samplegen.log 2>&1 \
        || { tail -n 30 build/native-samplegen.log; exit 1; }
    scripts/make-sample.sh
fi

exe="$root/build/win32/bin/figmaker.exe"
if [ ! -f "$exe" ]; then
    echo "run: the designer (figmaker.exe) is not built yet; nothing to start"
    exit 0
fi
mkdir -p sample
cd sample
prefix="$root/build/win32/wineprefix"
if [ -z "${DISPLAY:-}" ]; then
    shot="$root/sample/screenshot.png"
    echo "run: no display; starting the designer on Xvfb"
    # The main window is a top-level X window of its own (the prefix runs
    # Wine's X11 driver unmanaged); its title ends in the program's name.
    # Without xwininfo the whole screen is taken and trimmed to the window.
    "$root/scripts/wine-session" "$prefix" sh -c '
        wine "$1" &
        pid=$!
        sleep "${FIG_SHOT_DELAY:-8}"
        win=$(xwininfo -root -tree 2>/dev/null | grep "TAV" | grep -o "0x[0-9a-f]*" | head -n1)
        if [ -n "$win" ]; then
            import -window "$win" "$2" 2>/dev/null || echo "run: screenshot failed"
        else
            import -window root -trim +repage "$2" 2>/dev/null || echo "run: screenshot failed"
        fi
        kill $pid 2>/dev/null || true
    ' sh "$exe" "$shot"
    [ -f "$shot" ] && echo "run: screenshot of the main window: $shot"
else
    echo "run: starting the designer in $(pwd)"
    exec "$root/cmake/wine-run" --prefix="$prefix" "$exe"
fi
