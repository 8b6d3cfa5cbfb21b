#!/bin/sh
# Checks that a change leaves what the program writes as it was: two builds of meridan-cli
# (before and after) import the instrument samples and a generated GSI16 job, convert the
# imported measurements and the test fixtures into calculations, and every file they write
# is compared byte for byte, less the date, time, program version and folder that reports
# and file headers name.
#
# usage: bench/same_outputs.sh BEFORE_CLI AFTER_CLI [SAMPLES_DIR] [GENERATOR]
#   BEFORE_CLI, AFTER_CLI  meridan-cli programs, each with its data/ folder beside bin/
#   SAMPLES_DIR            default ../shared/samples beside the checkout
#   GENERATOR              an import_bench program for a generated job of 200 000 blocks; a
#                          conversion_bench beside it adds a generated measurement file of
#                          200 000 measurements to convert
set -eu

before=$1
after=$2
source_dir=$(cd "$(dirname "$0")/.." && pwd)
samples=${3:-$source_dir/../shared/samples}
generator=${4:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/inputs"

# input file, import format ("" for a file to convert only)
jobs=""
add_job() { jobs="$jobs$1|$2
"; }
for f in "$samples"/gsi/*; do add_job "$f" gsi; done
for f in "$samples"/sdr/*; do add_job "$f" sdr; done
for f in "$samples"/tds/*; do add_job "$f" tds; done
for f in "$samples"/geodimeter/*; do add_job "$f" geodimeter; done
for f in "$samples"/topcon/*; do add_job "$f" topcon; done
for f in "$samples"/zeiss/*.m5; do add_job "$f" recm5; done
for f in "$samples"/zeiss/*REC_500*; do add_job "$f" rec500; done
for f in "$source_dir"/tests/fixtures/*.mes "$source_dir"/tests/fixtures/*/*.mes; do add_job "$f" ""; done
if [ -n "$generator" ]; then
    "$generator" --write-gsi "$work/inputs/generated.gsi" 200000
    add_job "$work/inputs/generated.gsi" gsi
    if [ -x "$(dirname "$generator")/conversion_bench" ]; then
        "$(dirname "$generator")/conversion_bench" --write-mes "$work/inputs/generated.mes" 200000
        add_job "$work/inputs/generated.mes" ""
    fi
fi

# Runs one build on every job into folder $2.
run_all() {
    cli=$1
    out=$2
    mkdir -p "$out/home"
    n=0
    printf '%s' "$jobs" | while IFS='|' read -r input format; do
        [ -f "$input" ] || continue
        n=$((n + 1))
        name=$(printf '%02d-%s' "$n" "$(basename "$input" | tr -c 'A-Za-z0-9\n' '_')")
        run() { env HOME="$out/home" XDG_CONFIG_HOME="$out/home/.config" "$cli" "$@" >/dev/null 2>&1 || true; }
        if [ -n "$format" ]; then
            for mode in tps gps coordinates; do
                case $mode in
                tps) run import --format "$format" "$input" -o "$out/$name-tps.mes" ;;
                gps) run import --format "$format" --gps "$input" -o "$out/$name-gps.mes" ;;
                coordinates) run import --format "$format" --coordinates "$input" -o "$out/$name.coo" ;;
                esac
            done
            for mes in "$out/$name"-tps.mes "$out/$name"-gps.mes; do
                if [ -f "$mes" ]; then run convert "$mes" -o "${mes%.mes}.cal"; fi
            done
        else
            cp "$input" "$out/$name.mes"
            run convert "$out/$name.mes" -o "$out/$name.cal"
        fi
    done
    rm -rf "$out/home"
}

run_all "$before" "$work/before"
run_all "$after" "$work/after"

# Reports and file headers carry the date, time and program version of their run, and
# name the run's folder.
normalise() {
    grep -av -e '^Date: ' -e '^Datum: ' -e '^Meridan ' "$1" |
        sed -E -e "s#$2#OUT#g" -e 's/[0-9]{1,2} [[:alpha:]]+ [0-9]{4} [0-9]{2}:[0-9]{2}(:[0-9]{2})?/DATE/g' || true
}
status=0
count=0
for file in "$work/before"/* "$work/after"/*; do
    name=$(basename "$file")
    other_before="$work/before/$name"
    other_after="$work/after/$name"
    [ "$file" = "$other_after" ] && [ -e "$other_before" ] && continue # compared from the before side
    if [ ! -e "$other_before" ] || [ ! -e "$other_after" ]; then
        echo "only in one run: $name"
        status=1
        continue
    fi
    count=$((count + 1))
    normalise "$other_before" "$work/before" >"$work/a"
    normalise "$other_after" "$work/after" >"$work/b"
    if ! cmp -s "$work/a" "$work/b"; then
        echo "differs: $name"
        diff "$work/a" "$work/b" | head -5
        status=1
    fi
done
if [ "$count" -eq 0 ]; then
    echo "no files were written" >&2
    exit 1
fi
[ "$status" -eq 0 ] && echo "$count files written by both builds, all identical"
exit $status
