#!/usr/bin/env bash
# Installs the Debian packages that building, testing, benchmarking and taking screenshots
# need. Only what is missing is installed, so a second run costs a few dpkg queries.
#
#   scripts/install-deps.sh          what `make run` and `make test` need
#   scripts/install-deps.sh fuzz     that, and clang with libFuzzer for `make fuzz`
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

for group in "$@"; do
    case $group in
    # clang and its libFuzzer runtime (with the sanitizers' runtimes), matched to each other:
    # on Debian 12 these are clang 14 and libclang-rt-14-dev.
    fuzz) packages+=(clang libclang-rt-dev) ;;
    *) echo "unknown group: $group (known: fuzz)" >&2; exit 2 ;;
    esac
done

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
