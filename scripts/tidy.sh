#!/usr/bin/env bash
# Runs clang-tidy with the project's .clang-tidy over every C++ file of src/ and tests/ (or of
# the folders named) that a build folder compiles, as it compiles them (its
# compile_commands.json), several files at a time. Fails on any finding, naming it; the checks
# are written for clang-tidy 14.
#
#   scripts/tidy.sh BUILD_DIR [JOBS [FOLDER...]]
#
# The build folder must be configured with CMAKE_EXPORT_COMPILE_COMMANDS=ON; it need not be
# built, since no file of src/ or tests/ includes one that the build makes.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -lt 1 ]; then
    echo "usage: scripts/tidy.sh BUILD_DIR [JOBS [FOLDER...]]" >&2
    exit 2
fi
build_dir=$(cd "$1" && pwd)
jobs=${2:-$(nproc 2>/dev/null || sysctl -n hw.ncpu 2>/dev/null || echo 2)}
shift $(($# < 2 ? $# : 2))
folders=("$@")
[ ${#folders[@]} -gt 0 ] || folders=(src tests)
database="$build_dir/compile_commands.json"
if [ ! -f "$database" ]; then
    echo "$database is missing: configure $1 with -DCMAKE_EXPORT_COMPILE_COMMANDS=ON" >&2
    exit 2
fi

clang_tidy=${CLANG_TIDY:-$(command -v clang-tidy-14 || command -v clang-tidy || true)}
if [ -z "$clang_tidy" ] && [ "$(uname -s)" = Darwin ] && command -v brew >/dev/null 2>&1; then
    # Homebrew keeps LLVM's tools off PATH, beside its own clang.
    candidate="$(brew --prefix llvm)/bin/clang-tidy"
    [ -x "$candidate" ] && clang_tidy=$candidate
fi
if [ -z "$clang_tidy" ]; then
    echo "clang-tidy is missing: scripts/install-deps.sh check installs it" >&2
    exit 2
fi
if ! "$clang_tidy" --version | grep -q 'version 14\.'; then
    echo "note: $("$clang_tidy" --version | grep -i version) may find more than clang-tidy 14" >&2
fi

# The files of those folders that the build compiles, each once; moc's output, the fuzz
# targets and the tools are not the project's to tidy here.
root=$(pwd)
files=()
while IFS= read -r file; do
    for folder in "${folders[@]}"; do
        case $file in
        "$root/$folder"/*.cpp) files+=("$file") ;;
        esac
    done
done < <(sed -n 's/^ *"file": "\(.*\)",\{0,1\}$/\1/p' "$database" | LC_ALL=C sort -u)
if [ ${#files[@]} -eq 0 ]; then
    echo "no file of ${folders[*]} in $database" >&2
    exit 2
fi

# Each file's findings go to a file of their own, so that those of files checked side by side
# do not mix; they are shown together at the end.
findings=$(mktemp -d)
trap 'rm -rf "$findings"' EXIT
echo "clang-tidy: ${#files[@]} files of ${folders[*]}, $jobs at a time"
printf '%s\0' "${files[@]}" | xargs -0 -n 1 -P "$jobs" sh -c '
    out="$2/$(printf %s "$3" | tr / _).txt"
    if ! "$0" -p "$1" --quiet "$3" > "$out" 2>&1; then
        echo "$3" >> "$2/failed"
    fi
' "$clang_tidy" "$build_dir" "$findings"

if [ ! -f "$findings/failed" ]; then
    echo "clang-tidy found nothing in ${#files[@]} files"
    exit 0
fi
# A finding in a header shows once for every file that includes it: each is said once.
cat "$findings"/*.txt | grep -E '^[^ ].*:[0-9]+:[0-9]+: (error|warning):' | LC_ALL=C sort -u >&2 ||
    cat "$findings"/*.txt >&2
echo "clang-tidy failed on $(wc -l < "$findings/failed" | tr -d ' ') of ${#files[@]} files:" >&2
sed 's/^/  /' "$findings/failed" >&2
echo "\"$clang_tidy -p $build_dir FILE\" shows a file's findings with their context;" \
    "CONTRIBUTING.md says how to answer one" >&2
exit 1
