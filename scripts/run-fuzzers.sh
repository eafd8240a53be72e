#!/usr/bin/env bash
# Runs the libFuzzer targets built in a fuzz build directory.
#
#   run-fuzzers.sh BUILD SECONDS       fuzz each target for SECONDS, one after
#                                      the other; new inputs go to BUILD/corpus
#   run-fuzzers.sh --regress BUILD     run each target over its seeds and then
#                                      fuzz it for a few seconds (make test);
#                                      the terminal descriptions only replay
#                                      their seeds, as new damaged descriptions
#                                      soon reach faults of the terminfo library
#                                      itself (its reader trusts its compiler)
#
# The seeds, and every input that once crashed a target, are kept under
# tests/fuzz/corpus/<target>/. A crash leaves its input in BUILD/crashes/ and
# makes the script fail.
set -euo pipefail

regress=0
if [ "${1:-}" = "--regress" ]; then
    regress=1
    shift
fi
build=$(cd "$1" && pwd)
seconds=${2:-60}
[ "$regress" = 1 ] && seconds=3
here=$(cd "$(dirname "$0")/.." && pwd)
targets=(fuzz_key_decoder fuzz_magic fuzz_macro fuzz_startup_file fuzz_file_read fuzz_terminal_description)

mkdir -p "$build/crashes"
failed=()
for t in "${targets[@]}"; do
    seeds="$here/tests/fuzz/corpus/$t"
    work="$build/corpus/$t"
    mkdir -p "$work"
    if [ "$regress" = 1 ]; then
        work=$(mktemp -d)  # a few seconds of new inputs are not worth keeping
    fi
    limit=(-max_total_time="$seconds")
    [ "$regress" = 1 ] && [ "$t" = fuzz_terminal_description ] && limit=(-runs=0)
    echo "== $t: ${limit[*]}"
    if ! ASAN_OPTIONS=detect_leaks=0:allocator_may_return_null=1 "$build/tests/fuzz/$t" \
            "${limit[@]}" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
            -print_final_stats=1 -artifact_prefix="$build/crashes/$t-" "$work" "$seeds" \
            > "$build/$t.log" 2>&1; then
        failed+=("$t")
        tail -40 "$build/$t.log"
    else
        grep -E "^stat::number_of_executed_units|^Done" "$build/$t.log" || true
    fi
    [ "$regress" = 1 ] && rm -rf "$work"
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "fuzz targets that failed: ${failed[*]} (inputs in $build/crashes/)" >&2
    exit 1
fi
