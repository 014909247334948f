#!/usr/bin/env bash
# The install test's steps inside its private mount namespace (see
# package_install_test.sh): a copy of the pristine root TARBALL on a memory
# file system mounted on WORK, the package DEB installed into it.
#
# usage: package_install_steps.sh WORK TARBALL ARCHIVES DEB
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$1 tarball=$2 archives=$3 debfile=$4
deb=$(basename "$debfile")
user=scanuser
home=/home/$user

mount -t tmpfs -o size=6g,mode=755 tqx-install-test "$work"
root=$work/root
marker=$work/marker
mkdir "$root"
tar -C "$root" -xf "$tarball"
cp "$debfile" "$here/as_user.sh" "$root/tmp/"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# A root thrown away after the run needs no disk syncs from dpkg.
echo force-unsafe-io >"$root/etc/dpkg/dpkg.cfg.d/tqx-install-test"
mount -t proc proc "$root/proc"
mount --bind "$archives" "$root/var/cache/apt/archives"

in_root() {
    chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@"
}

echo "== apt-get install ./$deb ($(date +%T))"
# Nor a manual page index that nobody reads.
echo "man-db man-db/auto-update boolean false" | in_root debconf-set-selections
in_root apt-get update -qq
in_root sh -c "cd /tmp && apt-get install -y -q ./$deb" >"$root/tmp/apt-install.log" 2>&1 ||
    { tail -30 "$root/tmp/apt-install.log"; exit 1; }
in_root dpkg-query -W -f='${Package} ${Version} ${Status}\n' tqx
# The package's own files, for the purge at the end.
in_root dpkg -L tqx >"$root/tmp/tqx-files"

echo "== as the ordinary user $user ($(date +%T))"
in_root useradd --create-home --shell /bin/sh "$user"
touch "$marker"
sleep 1
chroot --userspec="$user:$user" "$root" /usr/bin/env -i HOME="$home" USER="$user" LOGNAME="$user" \
    PATH=/usr/bin:/bin LANG=C.UTF-8 /bin/sh /tmp/as_user.sh

echo "== nothing written outside $home"
written=$(cd "$root" && find . -xdev \( -path "./home/$user" -o -path ./var/cache/apt/archives \) -prune -o \
          \( -newer "$marker" -o -cnewer "$marker" \) -print)
[ -z "$written" ] || { echo "written outside the user's home:"; echo "$written"; exit 1; }
echo "nothing"

echo "== apt-get purge tqx ($(date +%T))"
in_root apt-get purge -y -q tqx >"$root/tmp/apt-purge.log" 2>&1 || { tail -20 "$root/tmp/apt-purge.log"; exit 1; }
left=""
while read -r path; do
    [ -e "$root$path" ] || continue
    # Folders the package shares with others (/usr, /usr/share/man/man1...)
    # stay; its own files and folders go.
    if [ -d "$root$path" ] && in_root dpkg -S "$path" >/dev/null 2>&1; then continue; fi
    left+="$path"$'\n'
done <"$root/tmp/tqx-files"
[ -z "$left" ] || { echo "left behind by the purge:"; echo "$left"; exit 1; }
for folder in /etc/tqx /usr/lib/tqx /usr/share/tqx /usr/share/doc/tqx; do
    [ ! -e "$root$folder" ] || { echo "left behind by the purge: $folder"; exit 1; }
done
echo "no file of the package is left"
