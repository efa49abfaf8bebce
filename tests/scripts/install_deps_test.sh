#!/usr/bin/env bash
# scripts/install-deps.sh as it runs on a Mac, here: stubs of uname, brew, dpkg-query,
# apt-get and sudo on PATH record their calls, and `uname -s` says Darwin or Linux as each
# case asks. Nothing is installed.
#
#   tests/scripts/install_deps_test.sh PATH/TO/install-deps.sh
set -euo pipefail

script=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
stubs=$work/stubs
mkdir -p "$stubs"

# Each stub writes its name and arguments as one line of the log.
stub() {
    local name=$1 body=$2
    printf '#!/usr/bin/env bash\necho "%s $*" >> "$KM_STUB_LOG"\n%s\n' "$name" "$body" > "$stubs/$name"
    chmod +x "$stubs/$name"
}
stub uname 'echo "$KM_STUB_SYSTEM"'
# `brew list --formula --versions NAME` succeeds for the names in KM_STUB_INSTALLED.
stub brew '
if [ "$1" = list ]; then
    for formula in $KM_STUB_INSTALLED; do
        [ "$formula" = "${!#}" ] && { echo "$formula 1.0"; exit 0; }
    done
    exit 1
fi
exit 0'
stub dpkg-query 'printf "install ok installed"'
stub apt-get 'exit 1'
stub sudo 'exit 1'

failures=0
fail() {
    echo "FAILED: $case_name: $*"
    echo "--- output:"; cat "$work/out"
    echo "--- calls:"; cat "$work/log"
    failures=$((failures + 1))
}

# Runs the script with the stubs first on PATH, or without brew when KM_STUB_NO_BREW is set.
run_case() {
    case_name=$1; shift
    : > "$work/log"
    local path=$stubs:$PATH
    if [ -n "${KM_STUB_NO_BREW:-}" ]; then
        mkdir -p "$work/no-brew"
        cp "$stubs"/* "$work/no-brew/" && rm "$work/no-brew/brew"
        path=$work/no-brew:$PATH
    fi
    status=0
    PATH=$path KM_STUB_LOG=$work/log "$script" "$@" > "$work/out" 2>&1 || status=$?
}

calls_of() { grep "^$1 " "$work/log" || true; }

all="qt cmake ninja googletest google-benchmark nlohmann-json"

KM_STUB_SYSTEM=Darwin KM_STUB_INSTALLED="" run_case "a bare Mac gets every formula"
[ $status -eq 0 ] || fail "status $status"
[ "$(calls_of brew | grep -c '^brew list --formula --versions ')" -eq 6 ] || fail "not every formula asked for"
[ "$(calls_of brew | grep '^brew install')" = "brew install $all" ] || fail "not every formula installed"
grep -qx "installing with Homebrew: $all" "$work/out" || fail "does not say what it installs"
[ -z "$(calls_of dpkg-query)$(calls_of apt-get)$(calls_of sudo)" ] || fail "reached for Debian's tools"

KM_STUB_SYSTEM=Darwin KM_STUB_INSTALLED="qt ninja nlohmann-json" run_case "a Mac gets only what it lacks"
[ $status -eq 0 ] || fail "status $status"
[ "$(calls_of brew | grep '^brew install')" = "brew install cmake googletest google-benchmark" ] ||
    fail "installed more or less than what is missing"

KM_STUB_SYSTEM=Darwin KM_STUB_INSTALLED="$all" run_case "a Mac with everything installs nothing"
[ $status -eq 0 ] || fail "status $status"
[ -z "$(calls_of brew | grep '^brew install')" ] || fail "installed again"
[ ! -s "$work/out" ] || fail "said something with nothing to do"

KM_STUB_SYSTEM=Darwin KM_STUB_NO_BREW=1 run_case "a Mac without Homebrew is told where to get it"
[ $status -ne 0 ] || fail "succeeded"
grep -q "https://brew.sh" "$work/out" || fail "does not say where Homebrew comes from"
[ -z "$(calls_of apt-get)$(calls_of sudo)" ] || fail "reached for Debian's tools"

KM_STUB_SYSTEM=Darwin KM_STUB_INSTALLED="$all" run_case "make fuzz on a Mac says why not" fuzz
[ $status -eq 2 ] || fail "status $status"
grep -q "libFuzzer" "$work/out" || fail "does not say why"

KM_STUB_SYSTEM=Darwin KM_STUB_INSTALLED="$all" run_case "make check on a Mac adds clang-format and clang-tidy" check
[ $status -eq 0 ] || fail "status $status"
[ "$(calls_of brew | grep '^brew install')" = "brew install clang-format llvm" ] ||
    fail "no clang-format or clang-tidy"

KM_STUB_SYSTEM=Linux KM_STUB_INSTALLED="" run_case "Linux asks dpkg and not Homebrew"
[ $status -eq 0 ] || fail "status $status"
[ -n "$(calls_of dpkg-query)" ] || fail "did not ask dpkg"
[ -z "$(calls_of brew)$(calls_of apt-get)" ] || fail "reached for brew or apt-get with nothing missing"

if [ $failures -ne 0 ]; then
    exit 1
fi
echo "install-deps.sh: the macOS branch and the platform check behave"
