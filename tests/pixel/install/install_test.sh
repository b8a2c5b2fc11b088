#!/bin/sh
# Installs blitcore from a build into a fresh prefix and builds and runs a C
# program against it: with pkg-config, and with find_package (shared and
# static).
#   install_test.sh BUILD_DIR CONSUMER_DIR
set -eu
build="$1"; consumer="$2"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
prefix="$work/prefix"

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; fail "cmake --install"; }
lib=$(sed -n 's/^libdir=${prefix}\///p' "$prefix"/lib*/pkgconfig/blitcore.pc 2>/dev/null | head -n1)
[ -n "$lib" ] || fail "no blitcore.pc: $(find "$prefix" -type f)"
for f in include/blitcore.h "$lib/libblitcore.a" "$lib/libblitcore.so" "$lib/libblitcore.so.1" \
         "$lib/cmake/blitcore/blitcoreConfig.cmake" "$lib/cmake/blitcore/blitcoreConfigVersion.cmake"; do
    [ -e "$prefix/$f" ] || fail "not installed: $f"
done
soname=$(readelf -d "$prefix/$lib/libblitcore.so" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = "libblitcore.so.1" ] || fail "SONAME is '$soname'"
[ "$(readlink "$prefix/$lib/libblitcore.so")" = libblitcore.so.1 ] || fail "libblitcore.so does not point at the SONAME"
# Nothing but blitcore is installed.
extra=$(cd "$prefix" && find . -type f | grep -v -e blitcore -e '^\./include/blitcore\.h$' || true)
[ -z "$extra" ] || fail "installed besides blitcore: $extra"

# pkg-config, from a copy of the prefix elsewhere: the .pc file follows it.
mv "$prefix" "$work/moved"
prefix="$work/moved"
export PKG_CONFIG_PATH="$prefix/$lib/pkgconfig"
[ "$(pkg-config --modversion blitcore)" = "$(sed -n 's/^Version: //p' "$prefix/$lib/pkgconfig/blitcore.pc")" ] || fail "modversion"
cc -o "$work/by_pkgconfig" "$consumer/consumer.c" $(pkg-config --cflags --libs blitcore) || fail "build with pkg-config"
readelf -d "$work/by_pkgconfig" | grep -q 'NEEDED.*\[libblitcore\.so\.1\]' || fail "pkg-config build does not need libblitcore.so.1"
LD_LIBRARY_PATH="$prefix/$lib" "$work/by_pkgconfig" | grep -qx "blitcore ok" || fail "pkg-config build: $(LD_LIBRARY_PATH="$prefix/$lib" "$work/by_pkgconfig")"

# find_package.
cmake -S "$consumer" -B "$work/consumer" -DCMAKE_PREFIX_PATH="$prefix" >"$work/configure.log" 2>&1 \
    || { cat "$work/configure.log"; fail "find_package configure"; }
cmake --build "$work/consumer" >"$work/build.log" 2>&1 || { cat "$work/build.log"; fail "find_package build"; }
"$work/consumer/consumer_shared" | grep -qx "blitcore ok" || fail "find_package shared build"
readelf -d "$work/consumer/consumer_shared" | grep -q 'NEEDED.*\[libblitcore\.so\.1\]' || fail "shared build does not need libblitcore.so.1"
"$work/consumer/consumer_static" | grep -qx "blitcore ok" || fail "find_package static build"
readelf -d "$work/consumer/consumer_static" | grep -q 'libblitcore' && fail "static build needs libblitcore"
echo "blitcore install: ok"
