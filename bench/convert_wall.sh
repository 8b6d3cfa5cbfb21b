#!/bin/sh
# `meridan-cli convert` of one large measurement file as a user runs it: wall time,
# processor time (user and system) and peak resident memory of each run (/usr/bin/time),
# then the best and the median wall time and the peak against the size of the file. With a
# second program the two run in turn (A B A B ...), so that both meet the same state of a
# shared machine. The file comes from the conversion timing driver's generator
# (conversion_bench --write-mes).
#
# usage: bench/convert_wall.sh [BUILD_DIR] [MEASUREMENTS] [RUNS] [OTHER_CLI]
#   BUILD_DIR     a Release build with -DMERIDAN_BENCH=ON and the targets meridan-cli,
#                 conversion_bench and meridan_data built (default build/rel)
#   MEASUREMENTS  measurements in the file (default 1000000)
#   RUNS          runs of each program (default 5)
#   OTHER_CLI     another meridan-cli (an older build, say) run in turn with this one
set -eu

build=${1:-build/rel}
measurements=${2:-1000000}
runs=${3:-5}
other=${4:-}
cli=$build/bin/meridan-cli
generator=$build/bin/conversion_bench
for program in "$cli" "$generator" ${other:+"$other"}; do
    [ -x "$program" ] || { echo "missing $program: build meridan-cli, conversion_bench and meridan_data in $build" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time (Debian package time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/home"
"$generator" --write-mes "$work/job.mes" "$measurements" >/dev/null
input_bytes=$(stat -c %s "$work/job.mes")

# Appends "wall user sys peak_kB" of one conversion by program $2 to file $1.
run_once() {
    env HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
        /usr/bin/time -f "%e %U %S %M" -o "$work/time.txt" "$2" convert "$work/job.mes" -o "$work/job.cal" \
        >/dev/null 2>"$work/stderr.txt" || {
        echo "failed: $2" >&2
        cat "$work/stderr.txt" >&2
        exit 1
    }
    tail -n 1 "$work/time.txt" >>"$1"
}

: >"$work/this.txt"
: >"$work/other.txt"
i=0
while [ "$i" -lt "$runs" ]; do
    i=$((i + 1))
    run_once "$work/this.txt" "$cli"
    [ -z "$other" ] || run_once "$work/other.txt" "$other"
done
output_bytes=$(stat -c %s "$work/job.cal")

# Prints each run and the summary of the runs in file $2, named $1.
summary() {
    sort -n "$2" | awk -v name="$1" -v bytes="$input_bytes" '
        { wall[NR] = $1; line[NR] = sprintf("%.2f s wall, %.2f s user, %.2f s system, %.1f MB peak", $1, $2, $3, $4 / 1024)
          if ($4 > peak) peak = $4 }
        END {
            for (i = 1; i <= NR; ++i) printf "  %s: %s\n", name, line[i]
            median = NR % 2 ? wall[(NR + 1) / 2] : (wall[NR / 2] + wall[NR / 2 + 1]) / 2
            printf "%s: best %.2f s, median %.2f s wall over %d runs; peak %.1f MB = %.2fx the .mes\n",
                name, wall[1], median, NR, peak / 1024, peak * 1024 / bytes
        }'
}

printf "%d measurements: .mes %.1f MB, .cal %.1f MB\n" "$measurements" \
    "$(echo "$input_bytes" | awk '{ print $1 / 1e6 }')" "$(echo "$output_bytes" | awk '{ print $1 / 1e6 }')"
summary "$cli" "$work/this.txt"
[ -z "$other" ] || summary "$other" "$work/other.txt"
