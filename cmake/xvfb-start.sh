# Sourced: starts an Xvfb display on a free number and exports DISPLAY.
# Sets XVFB_PID for the caller to stop it.
xvfb_start() {
    command -v Xvfb >/dev/null 2>&1 || { echo "wine-run: Xvfb is not installed" >&2; exit 1; }
    fdfile=$(mktemp)
    Xvfb -displayfd 1 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$fdfile" 2>/dev/null &
    XVFB_PID=$!
    n=0
    while [ ! -s "$fdfile" ] && [ $n -lt 100 ]; do sleep 0.05; n=$((n + 1)); done
    num=$(head -n1 "$fdfile")
    rm -f "$fdfile"
    [ -n "$num" ] || { echo "wine-run: Xvfb did not start" >&2; kill "$XVFB_PID" 2>/dev/null; exit 1; }
    export DISPLAY=":$num"
}
