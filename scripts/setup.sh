#!/bin/sh
# Installs what the two builds and their tests need on Debian 12.
# Safe to run again: every step checks first and does nothing when its work
# is already done, so a fully set-up machine needs no root.
set -eu

PACKAGES="make cmake pkg-config g++ clang libclang-rt-14-dev \
g++-mingw-w64-i686 wine wine32:i386 fonts-wine xvfb xauth x11-utils locales fonts-ipafont-gothic \
libspng-dev zlib1g-dev libfreetype-dev googletest libgtest-dev libbenchmark-dev \
libpixman-1-dev imagemagick unzip python3-jsonschema"

step() { printf 'setup: %s\n' "$*"; }

SUDO=""
need_root() {
    if [ "$(id -u)" -ne 0 ]; then
        if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
            step "root is needed for: $1 (run as root or install sudo)"; exit 1
        fi
    fi
}

export DEBIAN_FRONTEND=noninteractive

if ! dpkg --print-foreign-architectures | grep -qx i386; then
    need_root "adding the i386 architecture"
    step "adding the i386 architecture"
    $SUDO dpkg --add-architecture i386
else
    step "i386 architecture already present"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    need_root "installing packages"
    step "updating the package lists"
    $SUDO apt-get update -qq
    step "installing:$missing"
    $SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
else
    step "all packages already installed"
fi

if locale -a 2>/dev/null | grep -qi '^ja_JP\.utf-\?8$'; then
    step "locale ja_JP.UTF-8 already generated"
else
    need_root "generating the ja_JP.UTF-8 locale"
    step "generating the ja_JP.UTF-8 locale"
    if ! grep -q '^ja_JP.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
        echo 'ja_JP.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    fi
    $SUDO locale-gen >/dev/null
fi
step "done"
