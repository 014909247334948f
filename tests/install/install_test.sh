#!/usr/bin/env bash
# cmake --install of a build into a fresh prefix gives the staged tree, and
# the installed tqx-cli finds the installed editions with no environment set.
set -euo pipefail
build=$1
prefix=$(mktemp -d "${TMPDIR:-/tmp}/tqx_install.XXXXXX")
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
diff <(cd "$build/stage" && find . | sort) <(cd "$prefix" && find . | sort)
out=$(cd / && env -u TQX_REGISTRY -u TQX_WINDOWS_DIR "$prefix/TQX/tqx-cli" scanners)
echo "$out"
grep -qF "edition Alpha ($prefix/Opticap Alpha)" <<<"$out"
grep -qF "edition Gamma ($prefix/Opticap Gamma)" <<<"$out"
grep -q "device 0:" <<<"$out"
