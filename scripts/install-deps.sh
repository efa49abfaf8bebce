#!/usr/bin/env bash
# Installs the Debian packages that building, testing, benchmarking and taking screenshots
# need. Only what is missing is installed, so a second run costs a few dpkg queries.
set -euo pipefail

packages=(
    # build
    g++ cmake ninja-build make pkg-config
    # toolkit and libraries
    qt6-base-dev qt6-qpa-plugins nlohmann-json3-dev
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev openssl
    # a virtual screen, screenshots, and fonts that show the window's emoji and symbols
    xvfb xauth xdotool imagemagick fonts-noto-color-emoji fonts-dejavu-core fonts-urw-base35
    # checks the desktop entry that the install writes
    desktop-file-utils
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$'; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

echo "installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
