#!/usr/bin/env bash
# The Debian package of a build, made afresh into a scratch folder and
# checked as a distribution would: lintian reports no error, the desktop
# entry and the AppStream metainfo validate, both manual pages render without
# a warning, and the files sit where the program looks for them.
set -euo pipefail
build=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/tqx_package.XXXXXX")
trap 'rm -rf "$work"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/tqx_*.deb)
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
dpkg-deb -x "$deb" "$work/root"
dpkg-deb -e "$deb" "$work/control"

echo "== lintian"
status=0
lintian --fail-on error "$deb" >"$work/lintian.log" 2>&1 || status=$?
grep -v "running with root privileges" "$work/lintian.log" || true
[ "$status" -eq 0 ] || { echo "lintian reports errors"; exit 1; }

echo "== desktop entry and metainfo"
desktop-file-validate "$work/root/usr/share/applications/tqx.desktop"
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml

echo "== manual pages"
for page in tqx tqx-cli; do
    warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z \
               "$work/root/usr/share/man/man1/$page.1.gz" 2>&1 >/dev/null)
    [ -z "$warnings" ] || { echo "man $page: $warnings"; exit 1; }
    echo "$page(1) renders without warnings"
done

echo "== layout"
for file in usr/bin/tqx usr/bin/tqx-cli usr/lib/tqx/libprofgen.so usr/lib/tqx/libPicshow32.so \
            "usr/lib/tqx/Opticap Alpha/libVtxCMS1.so" usr/lib/tqx/SANE/Scanners/libScanhost32.so \
            usr/lib/tqx/registry-demo.ini usr/share/tqx/Help/tqx.htm usr/share/tqx/Q60/R080311.Q60 \
            etc/tqx/registry.ini; do
    [ -e "$work/root/$file" ] || { echo "missing: /$file"; exit 1; }
done
grep -qx /etc/tqx/registry.ini "$work/control/conffiles"
grep -qx "InstallPath=/usr/lib/tqx/SANE" "$work/root/etc/tqx/registry.ini"
grep -qx "InstallPath=/usr/lib/tqx/Opticap Gamma" "$work/root/usr/lib/tqx/registry-demo.ini"
echo "the package is clean"
