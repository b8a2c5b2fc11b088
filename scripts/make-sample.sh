#!/bin/sh
# Generates sample/data when it is missing or older than the generator; the
# generator also writes a composed picture per expression (and per hairstyle,
# dress and face style) into sample/preview/.
set -eu
cd "$(dirname "$0")/.."
gen=build/native/bin/samplegen
[ -x "$gen" ] || { echo "sample: generator not built (build/native/bin/samplegen)"; exit 1; }
if [ ! -f sample/data/.stamp ] || [ "$gen" -nt sample/data/.stamp ]; then
    echo "sample: generating sample/data"
    rm -rf sample/data sample/preview
    mkdir -p sample
    "$gen" sample/data
    touch sample/data/.stamp
    echo "sample: previews in sample/preview/"
else
    echo "sample: sample/data is up to date"
fi
