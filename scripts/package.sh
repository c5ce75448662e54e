#!/usr/bin/env bash
# Builds the Debian package lorvane_VERSION_amd64.deb in the checkout's folder
# and checks it with lintian (errors fail the run; warnings are shown).
#
#   bash scripts/package.sh
#
# Installs what it needs (the build's packages through setup.sh, then dpkg-dev
# for dpkg-shlibdeps and lintian). Builds in build-package/ (-O2, no
# tests), installs into the package's tree with the program stripped and lets
# dpkg-shlibdeps name the libraries the program links.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/setup.sh
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; fi
missing=()
for p in dpkg-dev lintian file; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "package: installing ${missing[*]}"
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}" >/dev/null
fi

cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DLV_BUILD_TESTS=OFF -DLV_BUILD_BENCH=OFF >/dev/null
ninja -C build-package -j"$(nproc)"
(cd build-package && cpack -G DEB >/dev/null)
deb=$(ls -t build-package/lorvane_*_amd64.deb | head -n1)
cp "$deb" .
deb=$(basename "$deb")
echo "package: $deb"
dpkg-deb --field "$deb" Package Version Depends Recommends
# The translations ship with it. (The listing is read whole: grep -q stopping
# early would break dpkg-deb's pipe and fail the check under pipefail.)
contents=$(dpkg-deb -c "$deb")
while read -r lang; do
  case "$lang" in "" | \#*) continue ;; esac
  grep -q "usr/share/locale/$lang/LC_MESSAGES/lorvane.mo" <<<"$contents" ||
    { echo "package: the $lang translation is missing"; exit 1; }
done <po/LINGUAS

echo "== lintian"
# Errors fail; warnings and notes are printed, every one of them.
lintian --tag-display-limit 0 "$deb" | tee build-package/lintian.txt || true
if grep -q '^E:' build-package/lintian.txt; then
  echo "package: lintian found errors"
  exit 1
fi
echo "package: lintian found no error"
