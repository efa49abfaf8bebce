#!/usr/bin/env bash
# Runs each fuzz target built in a folder for a while, one after the other, and says for each
# how many inputs it ran and whether it found anything. The corpora start from the histories
# of tests/data, the real Traktor files beside the project (../shared/nml-samples, when it is
# there) and the small seeds in fuzz/seeds/, and grow inside the build folder, never in the
# source tree.
#
#   fuzz/run.sh [build folder] [seconds per target] [target ...]
#
# Exits non-zero when a target found something; what it found is kept in
# <build folder>/fuzz-findings/<target>/, and its whole output in
# <build folder>/fuzz-runs/<target>/fuzz-0.log.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build-fuzz}" && pwd)
seconds=${2:-60}
shift $(($# < 2 ? $# : 2))

samples="$root/../shared/nml-samples"
histories="$root/tests/data"
seeds="$root/fuzz/seeds"

all_targets=(history_tracks_fuzz key_paths_fuzz playlist_entries_fuzz time_nudges_fuzz
             attribute_rewrite_fuzz name_cleaning_fuzz rule_names_fuzz ai_answer_fuzz
             ai_repair_fuzz outside_names_fuzz settings_file_fuzz service_answers_fuzz
             link_records_fuzz)
targets=("${@:-${all_targets[@]}}")

# Targets that read numbers from the end of their input get 64 bytes to read them from, so
# that the seed's own text stays whole.
trailer() { printf '\001%.0s' {1..64}; }

sample_files() {
    find "$histories" -name '*.nml' | sort
    if [ -d "$samples" ]; then
        find "$samples" -maxdepth 1 -name '*.nml' | sort
    fi
}

# The keys of a history's playlist entries, one a line.
keys_of() { grep -o '<PRIMARYKEY TYPE="[A-Z]*" KEY="[^"]*"' "$1" | sed 's/.* KEY="//; s/"$//'; }

# The track names of those keys: the file name without its audio ending.
names_of() {
    keys_of "$1" | sed 's|.*/:||; s/\.\(stem\.mp4\|mp3\|m4a\|flac\|wav\|aiff\|ogg\)$//I'
}

# A JSON array of those names, fenced as the AI services answer.
answer_of() {
    printf '```json\n['
    names_of "$1" | sed 's/\\/\\\\/g; s/"/\\"/g; s/.*/"&"/' | paste -sd, -
    printf ']\n```'
}

# Each target's family: which seeds and which dictionary it takes.
family_of() {
    case $1 in
    history_tracks_fuzz | playlist_entries_fuzz | time_nudges_fuzz | attribute_rewrite_fuzz)
        echo histories ;;
    key_paths_fuzz) echo keys ;;
    name_cleaning_fuzz | rule_names_fuzz | ai_repair_fuzz) echo names ;;
    ai_answer_fuzz | outside_names_fuzz) echo answers ;;
    settings_file_fuzz) echo settings ;;
    service_answers_fuzz) echo services ;;
    link_records_fuzz) echo records ;;
    *) echo "no seeds known for $1" >&2; return 1 ;;
    esac
}

# Writes each line it reads to a file of its own: the seeds of a target that reads one name.
one_per_file() {
    local corpus=$1 prefix=$2 i=0 line
    while IFS= read -r line; do
        printf '%s' "$line" > "$corpus/$prefix-$((i++))"
    done
}

seed() {
    local target=$1 corpus=$2 family file
    family=$(family_of "$target")
    case $family in
    histories)
        for file in $(sample_files) "$seeds"/histories/*; do
            { cat "$file"; trailer; } > "$corpus/seed-$(basename "$file")"
        done
        ;;
    keys)
        cp "$seeds"/keys/* "$corpus/"
        for file in $(sample_files); do
            keys_of "$file" | one_per_file "$corpus" "seed-$(basename "$file" .nml)"
        done
        ;;
    names)
        if [ "$target" = name_cleaning_fuzz ]; then
            cp "$seeds"/names/* "$corpus/"
            for file in $(sample_files); do
                names_of "$file" | one_per_file "$corpus" "seed-$(basename "$file" .nml)"
            done
        else
            # Lists of names, with the numbers the target reads from the end.
            for file in "$seeds"/names/*; do
                { cat "$file"; trailer; } > "$corpus/seed-$(basename "$file")"
            done
            for file in $(sample_files); do
                { names_of "$file"; trailer; } > "$corpus/seed-$(basename "$file" .nml)"
            done
        fi
        ;;
    answers)
        cp "$seeds"/answers/* "$corpus/"
        for file in $(sample_files); do
            answer_of "$file" > "$corpus/seed-$(basename "$file" .nml)"
        done
        if [ "$target" = outside_names_fuzz ]; then
            # Lists of names too, as list files and the editor hold them.
            for file in "$seeds"/names/*; do
                cp "$file" "$corpus/list-$(basename "$file")"
            done
        fi
        ;;
    settings | services | records)
        cp "$seeds/$family"/* "$corpus/"
        ;;
    esac
}

if [ ! -d "$samples" ]; then
    echo "note: $samples is not there; seeding from tests/data and fuzz/seeds/ alone"
fi

summary=()
failed=0
for target in "${targets[@]}"; do
    program="$build/fuzz/$target"
    corpus="$build/fuzz-corpora/$target"
    findings="$build/fuzz-findings/$target"
    work="$build/fuzz-runs/$target"
    mkdir -p "$corpus" "$findings" "$work"
    rm -f "$work"/fuzz-*.log
    seed "$target" "$corpus"
    findings_before=$(find "$findings" -type f | wc -l)

    echo "== $target: ${seconds}s, corpus of $(find "$corpus" -type f | wc -l) inputs"
    status=0
    (cd "$work" && "$program" -jobs=1 -max_total_time="$seconds" -timeout=10 \
        -dict="$root/fuzz/dictionaries/$(family_of "$target").dict" \
        -print_final_stats=1 -artifact_prefix="$findings/" "$corpus") || status=$?
    log="$work/fuzz-0.log"
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    findings_after=$(find "$findings" -type f | wc -l)
    if [ "$status" -ne 0 ] || [ "$findings_after" -gt "$findings_before" ]; then
        result="FOUND something: see $log and $findings/"
        failed=1
        tail -n 40 "$log"
    else
        result="no finding"
    fi
    echo "   ${runs:-?} runs, $result"
    summary+=("$(printf '%-24s %12s runs  %s' "$target" "${runs:-?}" "$result")")
done

echo
echo "== fuzzing, ${seconds}s per target"
printf '%s\n' "${summary[@]}"
exit "$failed"
