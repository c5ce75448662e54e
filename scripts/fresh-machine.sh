#!/usr/bin/env bash
# Runs CI as a fresh Debian 12 machine would: makes a minimal Debian 12 system with
# debootstrap (kept in a cache folder between runs, and copied anew for each run),
# clones this repository's committed main into it and runs `CI=true bash .ci/run`
# there as root. Prints each stage's time and the result; exits with CI's status.
#
#   bash scripts/fresh-machine.sh [BRANCH]
#
# Needs root (debootstrap, chroot, mounts). The cache lives in
# $LV_FRESH_CACHE (default ~/.cache/lorvane-fresh-machine): base/ is the pristine
# system, run/ the copy of the last run (left for a look, removed at the next run),
# run.log CI's output. The package mirror is the one this machine's own package
# sources name. Not part of CI.
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$PWD
branch=${1:-main}

cache=${LV_FRESH_CACHE:-$HOME/.cache/lorvane-fresh-machine}
base=$cache/base
root=$cache/run
log=$cache/run.log
started=$(date +%s)
stage_start=$started
stage() {
  local now
  now=$(date +%s)
  echo "fresh-machine: $1 ($((now - stage_start)) s; $(((now - started) / 60)) min in all)"
  stage_start=$now
}

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-machine: needs root (debootstrap, chroot and mounts)" >&2
  exit 1
fi

# The mirror of this machine's own Debian package sources (deb822 or one-line form).
mirror=$(sed -n 's/^URIs:[[:space:]]*\([^[:space:]]*\/debian\)[[:space:]]*$/\1/p' \
  /etc/apt/sources.list.d/*.sources 2>/dev/null | head -n1)
if [ -z "$mirror" ]; then
  mirror=$(awk '$1 == "deb" && $2 ~ /\/debian\/?$/ { print $2; exit }' /etc/apt/sources.list 2>/dev/null || true)
fi
if [ -z "$mirror" ]; then
  echo "fresh-machine: found no Debian mirror in this machine's package sources" >&2
  exit 1
fi

unmount_all() {
  # Deepest first; lazily, so a process still holding a file does not block the rest.
  if [ -d "$root" ]; then
    awk -v r="$root" '$2 == r || index($2, r "/") == 1 { print $2 }' /proc/mounts | sort -r |
      while read -r m; do umount -l "$m" 2>/dev/null || true; done
  fi
}
trap unmount_all EXIT

mkdir -p "$cache"
if [ ! -f "$base/.complete" ]; then
  command -v debootstrap >/dev/null || {
    echo "fresh-machine: installing debootstrap"
    apt-get update -qq >/dev/null
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq debootstrap >/dev/null
  }
  rm -rf "$base"
  echo "fresh-machine: making a Debian 12 system in $base (once; kept for later runs)"
  debootstrap --variant=minbase --include=ca-certificates,sudo bookworm "$base" "$mirror" >"$cache/debootstrap.log" 2>&1 || {
    tail -n 30 "$cache/debootstrap.log" >&2
    exit 1
  }
  # The same package sources as a Debian 12 machine's: the release, its updates and
  # its security fixes.
  security_mirror=${mirror%/debian}/debian-security
  cat >"$base/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security_mirror bookworm-security main
EOF
  touch "$base/.complete"
  stage "base system made"
fi

unmount_all
rm -rf "$root"
echo "fresh-machine: copying the base system"
cp -a "$base" "$root"
# The root is a mount point of its own, as on a real machine: the web engine's
# sandbox makes a new mount namespace and pivots into it.
mount --bind "$root" "$root"
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/tmp"
mount -t tmpfs tmpfs "$root/dev/shm"
cp /etc/resolv.conf "$root/etc/resolv.conf"
stage "system copied and mounted"

git clone -q --branch "$branch" "$repo" "$root/root/lorvane"
stage "repository cloned ($branch at $(git -C "$repo" rev-parse --short "$branch"))"

echo "fresh-machine: running CI=true bash .ci/run inside (output in $log)"
set +e
chroot "$root" /usr/bin/env -i HOME=/root PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  LANG=C.UTF-8 CI=true bash -c 'cd /root/lorvane && bash .ci/run' >"$log" 2>&1
status=$?
set -e
stage "CI finished with status $status"
echo "fresh-machine: the run's own stage lines:"
grep -E '^(setup:|== |test.sh:|[0-9]+% tests passed|Total Test time)' "$log" | sed 's/^/    /' || true
if [ "$status" -ne 0 ]; then
  echo "fresh-machine: FAILED; the last lines of $log:"
  tail -n 60 "$log" | sed 's/^/    /'
fi
echo "fresh-machine: $( [ "$status" -eq 0 ] && echo passed || echo failed ) in $((($(date +%s) - started) / 60)) min $((($(date +%s) - started) % 60)) s"
exit "$status"
