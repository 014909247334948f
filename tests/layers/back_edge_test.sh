#!/usr/bin/env bash
# The layering check reports an include from a lower layer into a higher one,
# and a cycle in the declared layers, on a small tree of its own.
set -euo pipefail
check="$1/scripts/check-layers"
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/app/base/src" "$tree/app/engine/src"
cp "$1/app/layers.txt" "$tree/app/"
echo '#include "base/operator.h"' > "$tree/app/engine/src/fine.cpp"
"$check" "$tree" >/dev/null || { echo "a downward include was refused"; exit 1; }

echo '#include "engine/reference/reference_data.h"' > "$tree/app/base/src/back.cpp"
if out=$("$check" "$tree"); then echo "the back edge went unreported"; exit 1; fi
grep -q 'app/base/src/back.cpp:1: base may not include "engine/reference/reference_data.h"' <<<"$out" \
    || { echo "unexpected report: $out"; exit 1; }
rm "$tree/app/base/src/back.cpp"

printf 'base: engine\nengine: base\n' > "$tree/app/layers.txt"
if out=$("$check" "$tree" 2>&1); then echo "the cycle went unreported"; exit 1; fi
grep -q 'cycle' <<<"$out" || { echo "unexpected report: $out"; exit 1; }
echo "back edges and cycles are reported"
