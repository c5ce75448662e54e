#!/usr/bin/env bash
# Installs the Debian package into a fresh Debian 12 system and runs a headless
# script with the installed program, as a user who installs it would:
#
#   bash scripts/check-package.sh [PACKAGE.deb]
#
# (default: the newest lorvane_*_amd64.deb in the checkout; make one with
# scripts/package.sh). Needs root (debootstrap, chroot, mounts). Uses the same
# base system as scripts/fresh-machine.sh ($LV_FRESH_CACHE, default
# ~/.cache/lorvane-fresh-machine; made there once), copied to package-run/ for
# each run. Prints the installation's summary, the script's output and the
# result; the log is package-run.log beside the base system. Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
deb=${1:-$(ls -t lorvane_*_amd64.deb 2>/dev/null | head -n1)}
if [ -z "$deb" ] || [ ! -f "$deb" ]; then
  echo "check-package: no package; make one with: bash scripts/package.sh" >&2
  exit 1
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "check-package: needs root (debootstrap, chroot and mounts)" >&2
  exit 1
fi
cache=${LV_FRESH_CACHE:-$HOME/.cache/lorvane-fresh-machine}
base=$cache/base
root=$cache/package-run
log=$cache/package-run.log
if [ ! -f "$base/.complete" ]; then
  echo "check-package: no base system yet; scripts/fresh-machine.sh makes it (its first run)" >&2
  exit 1
fi

unmount_all() {
  if [ -d "$root" ]; then
    awk -v r="$root" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/mounts | sort -r |
      while read -r m; do umount -l "$m" 2>/dev/null || true; done
  fi
}
trap unmount_all EXIT
unmount_all
rm -rf "$root"
cp -a "$base" "$root"
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/tmp"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/root/"
cat >"$root/root/check.lvs" <<'EOF'
# The installed program: a first start and what it shows.
prefs prefs
library library
photos-access granted
launch
wait 1
screenshot home.png
EOF
echo "check-package: installing $(basename "$deb") into a fresh Debian 12 system (log: $log)"
set +e
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  LANG=C.UTF-8 DEBIAN_FRONTEND=noninteractive bash -c "
    set -e
    cd /root
    apt-get update -qq
    apt-get install -y ./$(basename "$deb")
    echo '== installed'
    dpkg -s lorvane | grep -E '^(Package|Version|Status):'
    command -v lorvane
    lorvane --version
    mkdir -p library
    lorvane --headless --script check.lvs --out out
    ls -l out
    test -s out/home.png
    zcat /usr/share/man/man1/lorvane.1.gz | head -n 3
    test -f /usr/share/applications/io.lorvane.Lorvane.desktop
    echo '== the installed program ran the script'
  " >"$log" 2>&1
status=$?
set -e
grep -E '^(Need to get|Setting up lorvane|== |Package:|Version:|Status:|lorvane |/usr/bin/lorvane)|newly installed' "$log" | sed 's/^/    /' || true
if [ "$status" -ne 0 ]; then
  echo "check-package: FAILED; the last lines of $log:"
  tail -n 40 "$log" | sed 's/^/    /'
fi
echo "check-package: $([ "$status" -eq 0 ] && echo passed || echo failed)"
exit "$status"
