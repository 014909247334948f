#!/usr/bin/env bash
# The Debian package installed the way a user installs it, on a system that
# has none of the build's files: a disposable Debian root made with
# debootstrap from Debian's packages, `apt-get install ./tqx_*.deb` in it, the
# program used there by an ordinary user (as_user.sh), and `apt-get purge tqx`
# that leaves no file of the package behind.
#
# usage: package_install_test.sh BUILD    (as root; BUILD holds tqx_*.deb)
#
# The pristine root is kept as a tarball in BUILD/install-test/, and the
# packages apt downloads in BUILD/install-test/apt-archives/, so a second run
# is quick. Everything else happens in a private mount namespace, chrooted
# into a fresh copy of that root on a memory file system: the machine's own
# /usr and /etc are never touched, and the copy, /proc and the package cache,
# mounted only there, go away with the namespace on every exit path.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(realpath "$1")
suite=bookworm
mirror=http://deb.debian.org/debian
cache=$build/install-test
[ "$(id -u)" -eq 0 ] || { echo "package_install_test: needs root (debootstrap, chroot, mounts)"; exit 1; }
deb=$(ls -t "$build"/tqx_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "package_install_test: no $build/tqx_*.deb (make deb)"; exit 1; }
started=$(date +%s)
mkdir -p "$cache/apt-archives"

tarball=$cache/$suite-minbase.tar
if [ ! -s "$tarball" ]; then
    echo "== debootstrap $suite (once; kept as $tarball)"
    bootstrap=$(mktemp -d "$cache/bootstrap.XXXXXX")
    unshare --mount --propagation private -- \
        debootstrap --variant=minbase "$suite" "$bootstrap/root" "$mirror" >"$cache/debootstrap.log" 2>&1 ||
        { tail -20 "$cache/debootstrap.log"; rm -rf --one-file-system "$bootstrap"; exit 1; }
    tar -C "$bootstrap/root" -cf "$tarball.part" . && mv "$tarball.part" "$tarball"
    rm -rf --one-file-system "$bootstrap"
fi

# The run's root lives on a memory file system mounted inside the namespace:
# it goes with the namespace, whatever way the run ends.
work=$(mktemp -d "$cache/run.XXXXXX")
trap 'rmdir "$work"' EXIT
unshare --mount --propagation private -- \
    "$here/package_install_steps.sh" "$work" "$tarball" "$cache/apt-archives" "$deb"
echo "install test passed in $(( $(date +%s) - started )) s"
