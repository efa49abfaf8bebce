#!/usr/bin/env bash
# Installs what building, testing, benchmarking and taking screenshots need: Debian packages
# on Linux, Homebrew formulae on macOS. Only what is missing is installed, so a second run
# costs a few queries.
#
#   scripts/install-deps.sh          what `make run`, `make test` and `make package` need
#   scripts/install-deps.sh fuzz     that, and clang with libFuzzer for `make fuzz` (Linux)
#   scripts/install-deps.sh check    that, and for `make check` and `make format` clang-format,
#                                    clang-tidy and (Linux; Apple's has them) clang with its
#                                    sanitizers
#   scripts/install-deps.sh package  that, and lintian, which `make package-test` runs on the
#                                    .deb (Linux)
set -euo pipefail

# macOS: Qt 6, the build tools and the test and benchmark libraries from Homebrew, which
# must be there already (https://brew.sh); brew itself needs no root.
install_with_homebrew() {
    local formulae=(qt cmake ninja googletest google-benchmark nlohmann-json)
    local group
    for group in "$@"; do
        case $group in
        fuzz)
            echo "make fuzz needs clang with libFuzzer, which Apple's clang lacks: run it on Linux" >&2
            exit 2
            ;;
        # Homebrew's are a newer clang-format and clang-tidy (in llvm) than the 14 that the
        # format and the code are checked with.
        check) formulae+=(clang-format llvm) ;;
        # A .dmg needs nothing more; lintian is for the .deb.
        package) ;;
        *) echo "unknown group: $group (known: fuzz, check, package)" >&2; exit 2 ;;
        esac
    done
    if ! command -v brew >/dev/null 2>&1; then
        echo "Homebrew is needed to install Qt 6, CMake, Ninja, GoogleTest, Google Benchmark" >&2
        echo "and nlohmann-json on macOS: install it from https://brew.sh, then run make again" >&2
        exit 1
    fi
    # Under `set -u` macOS's own Bash 3.2 takes an empty array for an unset one, so `missing`
    # is expanded only once it holds something.
    local missing=() formula
    for formula in "${formulae[@]}"; do
        if ! brew list --formula --versions "$formula" >/dev/null 2>&1; then
            missing+=("$formula")
        fi
    done
    if [ ${#missing[@]} -eq 0 ]; then
        return
    fi
    echo "installing with Homebrew: ${missing[*]}"
    brew install "${missing[@]}"
}

if [ "$(uname -s)" = Darwin ]; then
    install_with_homebrew "$@"
    exit 0
fi

packages=(
    # build, and the tools that `make package` makes the .deb with
    g++ cmake ninja-build make pkg-config dpkg-dev file
    # toolkit and libraries
    qt6-base-dev qt6-qpa-plugins nlohmann-json3-dev
    # lupdate and lrelease, with the CMake functions that build the translations, and Qt's
    # own translations of its dialogs' buttons
    qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
    # tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev openssl libxcb1-dev
    # a virtual screen, screenshots, and fonts that show the window's emoji and symbols
    xvfb xauth xdotool imagemagick fonts-noto-color-emoji fonts-dejavu-core fonts-urw-base35
    # checks the desktop entry that the install writes
    desktop-file-utils
    # a real exFAT drive for the test of drives that hold no links, run where it may mount
    exfatprogs exfat-fuse
)

for group in "$@"; do
    case $group in
    # clang and its libFuzzer runtime (with the sanitizers' runtimes), matched to each other:
    # on Debian 12 these are clang 14 and libclang-rt-14-dev.
    fuzz) packages+=(clang libclang-rt-dev) ;;
    # clang builds the sanitized checks; the format is checked with clang-format 14, the
    # code with clang-tidy 14.
    check) packages+=(clang libclang-rt-dev clang-format-14 clang-tidy-14) ;;
    # what a distribution checks its packages with
    package) packages+=(lintian) ;;
    *) echo "unknown group: $group (known: fuzz, check, package)" >&2; exit 2 ;;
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
