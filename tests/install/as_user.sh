#!/bin/sh
# What an ordinary user does with the installed package (run by the install
# test inside its disposable root, as that user, in a fresh home).
set -eu
cd "$HOME"
fail() { echo "FAILED: $*"; exit 1; }

echo "-- tqx-cli --version"
tqx-cli --version | tee version.txt
grep -q "^tqx-cli [0-9]" version.txt || fail "no version"

echo "-- tqx-cli scanners, through SANE's test backend"
mkdir -p .sane
echo test >.sane/dll.conf
SANE_CONFIG_DIR=$HOME/.sane tqx-cli scanners | tee scanners.txt
grep -q "edition Alpha (/usr/lib/tqx/SANE)" scanners.txt || fail "the installed registry names no SANE edition"
grep -q "device 0: Noname frontend-tester" scanners.txt || fail "SANE's test scanner not listed"

echo "-- tqx-cli --demo scan"
tqx-cli --demo scan --out-raw scan.tif --no-warmup
[ -s scan.tif ] || fail "no scan"

echo "-- tqx-cli --demo profile, into the user's colour folder"
tqx-cli --demo profile --scan scan.tif --type 0 --media reflective --out "Demo scanner.icm"
[ -s ".local/share/icc/Demo scanner.icm" ] || fail "no profile in ~/.local/share/icc"
ls .local/share/tqx/"Opticap Alpha"/DCT/SM*R.DCT .local/share/tqx/"Opticap Alpha"/Dct/sm*r.cp \
    .local/share/tqx/"Opticap Gamma"/Dct/SM*R.DCT >/dev/null || fail "no tone and colour files in ~/.local/share/tqx"
[ -f .config/tqx/TQX.ini ] || fail "no settings in ~/.config/tqx"

echo "-- a reference file the user adds is listed beside the installed ones"
mkdir -p .local/share/tqx/Q60
cp /usr/share/tqx/Q60/R080311.Q60 .local/share/tqx/Q60/R990101.Q60
tqx-cli --demo targets --media reflective | tee targets.txt
grep -q "R990101 -" targets.txt || fail "the user's reference file is not in the Type menu"
grep -q "R080311 -" targets.txt || fail "the installed reference file is not in the Type menu"

echo "-- the desktop program, offscreen"
mkdir -p -m 700 .run
XDG_RUNTIME_DIR=$HOME/.run QT_QPA_PLATFORM=offscreen tqx --demo >tqx.out 2>tqx.err &
pid=$!
# Its scanner managers are loaded once start-up has found the scanners; the
# main window follows the splash, which stays two seconds.
tries=0
until grep -q libScanhost32 /proc/$pid/maps 2>/dev/null; do
    tries=$((tries + 1))
    [ $tries -lt 120 ] || { kill -KILL $pid; cat tqx.err; fail "the desktop program did not start"; }
    sleep 0.25
done
sleep 4
rm -f .config/tqx/TQX.ini
kill -TERM $pid
status=0
wait $pid || status=$?
cat tqx.err
[ $status -eq 0 ] || fail "the desktop program ended with status $status"
grep -q "^\[Last Scanner\]" .config/tqx/TQX.ini || fail "the desktop program kept no settings"
echo "the desktop program ran and ended as Close ends it"
