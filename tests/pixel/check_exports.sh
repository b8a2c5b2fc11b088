#!/bin/sh
# Compares the defined dynamic symbols of a shared library with a list.
set -eu
lib="$1"; list="$2"
expected=$(sed -n 's/^BLITCORE_EXPORT(\(.*\))$/\1/p' "$list" | sort)
actual=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TtWDdBbRr]$/ {print $3}' \
    | grep -v -e '^_init$' -e '^_fini$' -e '^_edata$' -e '^_end$' -e '^__bss_start$' | sort)
if [ "$expected" != "$actual" ]; then
    echo "exports differ (< expected, > actual):"
    printf '%s\n' "$expected" >/tmp/exp.$$; printf '%s\n' "$actual" >/tmp/act.$$
    diff /tmp/exp.$$ /tmp/act.$$ || true
    rm -f /tmp/exp.$$ /tmp/act.$$
    exit 1
fi
echo "$(printf '%s\n' "$expected" | wc -l) exports, as listed"
