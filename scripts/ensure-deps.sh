#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when they are
# missing. As root it runs apt-get; otherwise it prints the install line and
# fails, so nothing is left half-installed.
set -euo pipefail

packages=(g++ make cmake pkg-config libncurses-dev libgtest-dev libvterm-dev libutf8proc-dev)
# The tests render the manual page with man and groff.
packages+=(man-db groff-base)
# The terminal tests run the editor under these terminal types; the entries
# that ncurses-base lacks come with ncurses-term.
for t in xterm xterm-256color screen screen-256color tmux-256color linux vt100 vt220 \
    rxvt-unicode-256color; do
    if ! infocmp "$t" >/dev/null 2>&1; then
        packages+=(ncurses-term)
        break
    fi
done
# The benchmarks also run the editors users know, for comparison.
if [ "${1:-}" = "--bench" ]; then
    packages+=(python3 vim nano)
fi
# The fuzz targets are built with clang and its libFuzzer runtime.
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(clang libclang-rt-14-dev)
fi
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    echo "Installing missing packages: ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}"
else
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them with:" >&2
    echo "    sudo apt-get install -y ${missing[*]}" >&2
    exit 1
fi
