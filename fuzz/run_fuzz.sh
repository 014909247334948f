#!/usr/bin/env bash
# Runs the libFuzzer targets.
#
#   run_fuzz.sh smoke SECONDS WORK SOURCE TARGET
#       The test suite's run of one target: every kept crash input under
#       SOURCE/regressions/<name>/ once, then SECONDS of fuzzing from the seed
#       corpus into a scratch folder that is thrown away.
#   run_fuzz.sh campaign SECONDS WORK SOURCE TARGET...
#       make fuzz: every target for SECONDS, growing WORK/corpus/<name>/ from
#       the seeds; crashes go to WORK/crashes/<name>/. Prints executions and
#       coverage per target and fails when any target crashed. A campaign
#       runs FUZZ_JOBS worker processes at once (default: one per core),
#       the smoke run of the tests one.
set -uo pipefail

mode=$1 seconds=$2 work=$3 source=$4
shift 4

name_of() { local base; base=$(basename "$1"); echo "${base#fuzz_}"; }

# The options every run takes: hangs count as crashes after 10 s.
fuzz_options() {
    local name=$1
    mkdir -p "$work/crashes/$name"
    local options=(-timeout=10 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$work/crashes/$name/")
    [ -f "$source/dict/$name.dict" ] && options+=(-dict="$source/dict/$name.dict")
    printf '%s\n' "${options[@]}"
}

# "<executions> <cov at start> <cov at end> <ft at start> <ft at end> <new units>" from a log,
# of one process or of workers (whose parent reports "#runs: cov: .. ft: .. corp: ..").
figures() {
    awk '
        /^#[0-9]+: cov:/ {
            forked = 1; runs = substr($1, 2) + 0
            if (c0 == "") { c0 = $3; f0 = $5; u0 = $7 }
            c1 = $3; f1 = $5; added = $7 - u0
            next
        }
        forked { next }
        /INITED/ { for (i = 1; i <= NF; i++) { if ($i == "cov:") c0 = $(i+1); if ($i == "ft:") f0 = $(i+1) } }
        /(DONE|NEW|REDUCE|pulse) / { for (i = 1; i <= NF; i++) { if ($i == "cov:") c1 = $(i+1); if ($i == "ft:") f1 = $(i+1) } }
        /stat::number_of_executed_units:/ { runs = $2 }
        /stat::new_units_added:/ { added = $2 }
        END { if (c1 == "") { c1 = c0; f1 = f0 } print runs+0, c0+0, c1+0, f0+0, f1+0, added+0 }' "$1"
}

# Fuzzes one target for the given seconds with the given number of worker
# processes; output corpus first, seeds second.
fuzz_for() {
    local target=$1 out=$2 log=$3 jobs=$4 name
    name=$(name_of "$target")
    mkdir -p "$out"
    local seeds=()
    [ -d "$source/corpus/$name" ] && seeds=("$source/corpus/$name")
    mapfile -t options < <(fuzz_options "$name")
    [ "$jobs" -gt 1 ] && options+=(-fork="$jobs")
    [ -n "${FUZZ_SEED:-}" ] && options+=(-seed="$FUZZ_SEED")
    "$target" "${options[@]}" -max_total_time="$seconds" "$out" "${seeds[@]}" >"$log" 2>&1
}

smoke() {
    local target=$1 name status=0
    name=$(name_of "$target")
    local scratch
    scratch=$(mktemp -d "${TMPDIR:-/tmp}/tqx_fuzz_$name.XXXXXX")
    trap 'rm -rf "$scratch"' RETURN
    mapfile -t kept < <(find "$source/regressions/$name" -type f 2>/dev/null | sort)
    if [ ${#kept[@]} -gt 0 ]; then
        mapfile -t options < <(fuzz_options "$name")
        if ! "$target" "${options[@]}" "${kept[@]}" >"$scratch/regressions.log" 2>&1; then
            echo "fuzz $name: a kept crash input fails again"
            tail -40 "$scratch/regressions.log"
            return 1
        fi
    fi
    # The tests' run mutates the same way every time, so that a test that
    # passed passes again; a campaign draws its own.
    FUZZ_SEED=${FUZZ_SEED:-1} fuzz_for "$target" "$scratch/corpus" "$scratch/fuzz.log" 1 || status=$?
    read -r runs c0 c1 f0 f1 added < <(figures "$scratch/fuzz.log")
    echo "fuzz $name: ${#kept[@]} kept inputs pass; $runs executions in ${seconds}s, coverage $c0 -> $c1, features $f0 -> $f1"
    if [ $status -ne 0 ]; then
        grep -m1 -A30 -E "ERROR|invariant broken|deadly signal" "$scratch/fuzz.log"
        echo "fuzz $name: crashed; the input is in $work/crashes/$name/ - keep it under fuzz/regressions/$name/ once fixed"
    fi
    return $status
}

campaign() {
    local failed=0 target name status jobs=${FUZZ_JOBS:-$(nproc)}
    echo "$jobs worker process(es) per target"
    printf '%-16s %12s %9s %16s %18s %6s  %s\n' target executions "exec/s" coverage features "new" result
    for target in "$@"; do
        name=$(name_of "$target")
        local log="$work/logs/$name.log"
        mkdir -p "$work/logs"
        status=0
        fuzz_for "$target" "$work/corpus/$name" "$log" "$jobs" || status=$?
        read -r runs c0 c1 f0 f1 added < <(figures "$log")
        local result=ok
        if [ $status -ne 0 ]; then result="CRASH (see $log)"; failed=1; fi
        printf '%-16s %12s %9s %16s %18s %6s  %s\n' "$name" "$runs" "$((runs / (seconds > 0 ? seconds : 1)))" \
            "$c0 -> $c1" "$f0 -> $f1" "$added" "$result"
    done
    return $failed
}

case "$mode" in
    smoke) smoke "$1" ;;
    campaign) campaign "$@" ;;
    *) echo "usage: run_fuzz.sh smoke|campaign SECONDS WORK SOURCE TARGET..." >&2; exit 2 ;;
esac
