#!/bin/sh
# One GSI16 file imported by meridan-cli and parsed by Debian's totalopenstation, side by
# side in one run: wall time, processor time (user + system) and peak resident memory of
# each (/usr/bin/time -v), the best of RUNS runs each, and the ratios. The file comes from
# the import timing driver's generator (import_bench --write-gsi). The peer is installed
# from Debian when it is missing (root).
#
# usage: bench/gsi_vs_peer.sh [BUILD_DIR] [BLOCKS] [RUNS]
#   BUILD_DIR  a Release build with -DMERIDAN_BENCH=ON and the targets meridan-cli,
#              import_bench and meridan_data built (default build/rel)
#   BLOCKS     measurement blocks in the file (default 1000000)
#   RUNS       runs of each program (default 3)
set -eu

build=${1:-build/rel}
blocks=${2:-1000000}
runs=${3:-3}
cli=$build/bin/meridan-cli
generator=$build/bin/import_bench
for program in "$cli" "$generator"; do
    [ -x "$program" ] || { echo "missing $program: build meridan-cli, import_bench and meridan_data in $build" >&2; exit 2; }
done

install_from_debian() {
    apt-get install -y "$1" >/dev/null 2>&1 || { apt-get update >/dev/null && apt-get install -y "$1" >/dev/null; }
}
command -v totalopenstation-cli-parser >/dev/null || install_from_debian totalopenstation
[ -x /usr/bin/time ] || install_from_debian time

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"
"$generator" --write-gsi "$work/job.gsi" "$blocks"
input_bytes=$(stat -c %s "$work/job.gsi")

# Prints "wall_s cpu_s peak_kB" of one run of the command.
measure() {
    /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" || {
        echo "failed: $*" >&2
        cat "$work/stderr.txt" >&2
        exit 1
    }
    awk -F': ' '
        /User time/ { cpu += $2 }
        /System time/ { cpu += $2 }
        /Elapsed \(wall clock\)/ { n = split($2, part, ":"); wall = 0; for (i = 1; i <= n; ++i) wall = wall * 60 + part[i] }
        /Maximum resident set size/ { peak = $2 }
        END { printf "%.3f %.3f %d\n", wall, cpu, peak }' "$work/time.txt"
}

# The best wall, processor time and peak of `runs` runs, each run printed.
best_of() {
    name=$1
    shift
    best=""
    i=0
    while [ "$i" -lt "$runs" ]; do
        i=$((i + 1))
        result=$(measure "$@")
        echo "  $name run $i: $result" | awk '{ printf "  %s %s %s %s s wall, %s s processor, %.1f MB peak\n", $1, $2, $3, $4, $5, $6 / 1024 }' >&2
        best=$(printf '%s\n%s\n' "$best" "$result" | awk 'NF == 3 {
            if (!seen || $1 < w) w = $1; if (!seen || $2 < c) c = $2; if (!seen || $3 < p) p = $3; seen = 1 }
            END { print w, c, p }')
    done
    echo "$best"
}

printf 'GSI16 file of %s measurement blocks, %.1f MB; load average before: %s\n' "$blocks" \
    "$(echo "$input_bytes" | awk '{ print $1 / 1e6 }')" "$(cut -d' ' -f1-3 /proc/loadavg)"
ours=$(best_of meridan-cli env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
    "$cli" import --format gsi "$work/job.gsi" -o "$work/job.mes")
peer=$(best_of totalopenstation totalopenstation-cli-parser -i "$work/job.gsi" -o "$work/job.csv" \
    -f leica_gsi -t csv --overwrite)
printf 'load average after: %s\n' "$(cut -d' ' -f1-3 /proc/loadavg)"

printf '%s\n%s\n' "$ours" "$peer" | awk -v bytes="$input_bytes" '
    NR == 1 { ow = $1; oc = $2; op = $3 }
    NR == 2 { pw = $1; pc = $2; pp = $3 }
    END {
        printf "meridan-cli import:          %7.3f s wall, %7.3f s processor, %7.1f MB peak (%.2fx the file)\n", ow, oc, op / 1024, op * 1024 / bytes
        printf "totalopenstation-cli-parser: %7.3f s wall, %7.3f s processor, %7.1f MB peak (%.2fx the file)\n", pw, pc, pp / 1024, pp * 1024 / bytes
        printf "meridan-cli is %.1fx faster by wall time, %.1fx by processor time, and uses %.1fx less memory\n", pw / ow, pc / oc, pp / op
    }'
