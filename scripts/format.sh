#!/usr/bin/env bash
# Formats the C++ files of src/ and tests/ in place with the project's .clang-format, written
# for clang-format 14. With --check it changes nothing and fails, naming each file that it
# would change.
#
#   scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."

clang_format=${CLANG_FORMAT:-$(command -v clang-format-14 || command -v clang-format || true)}
if [ -z "$clang_format" ]; then
    echo "clang-format is missing: scripts/install-deps.sh check installs it" >&2
    exit 2
fi
if ! "$clang_format" --version | grep -q 'version 14\.'; then
    echo "note: $("$clang_format" --version) may format otherwise than clang-format 14" >&2
fi

# macOS's own Bash 3.2 has no mapfile.
files=()
while IFS= read -r file; do
    files+=("$file")
done < <(find src tests \( -name '*.cpp' -o -name '*.h' \) -type f | LC_ALL=C sort)

if [ "${1:-}" != --check ]; then
    "$clang_format" -i "${files[@]}"
    exit 0
fi

# One run over every file; its findings name the file they are in.
findings=$(mktemp)
trap 'rm -f "$findings"' EXIT
status=0
"$clang_format" --dry-run -Werror "${files[@]}" > "$findings" 2>&1 || status=$?
if [ $status -eq 0 ]; then
    echo "all ${#files[@]} files of src/ and tests/ are formatted as .clang-format says"
    exit 0
fi
unformatted=$(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' \
    "$findings" | uniq)
if [ -z "$unformatted" ]; then
    cat "$findings" >&2
else
    echo "$(echo "$unformatted" | wc -l | tr -d ' ') of ${#files[@]} files are not formatted as" \
        ".clang-format says (make format formats them):" >&2
    echo "$unformatted" | sed 's/^/  /' >&2
fi
exit 1
