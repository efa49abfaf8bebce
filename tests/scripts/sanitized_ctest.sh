#!/usr/bin/env bash
# Runs ctest in a build made with sanitizers (make check) and fails on any sanitizer report:
# also on one from a program that a test started and whose failure the test expected, which
# the test's own verdict would let pass. Each report is written to a file and shown at the end.
#
#   tests/scripts/sanitized_ctest.sh BUILD_DIR [CTEST_ARGUMENTS...]
set -euo pipefail

build=$1
shift
reports=$build/sanitizer-reports
rm -rf "$reports"
mkdir -p "$reports"
reports=$(cd "$reports" && pwd)

export ASAN_OPTIONS="halt_on_error=1:check_initialization_order=1:strict_init_order=1:log_exe_name=1:log_path=$reports/asan"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:log_exe_name=1:log_path=$reports/ubsan"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:log_exe_name=1:log_path=$reports/tsan:ignore_noninstrumented_modules=1"

status=0
ctest --test-dir "$build" --output-on-failure "$@" || status=$?

found=("$reports"/*)
if [ -e "${found[0]}" ]; then
    for report in "${found[@]}"; do
        echo "==== $report"
        cat "$report"
    done
    echo "FAILED: the sanitizers reported ${#found[@]} finding(s), shown above" >&2
    exit 1
fi
exit $status
