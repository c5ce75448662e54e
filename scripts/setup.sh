#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Lorvane needs.
# Idempotent: when everything is already there it only checks and returns.
# Prints a few progress lines; the package manager's own output goes to a log
# file (build/setup.log), shown in full when something fails.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  # build and tests
  build-essential cmake ninja-build pkg-config git
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-format clang-tidy ccache
  # the sanitizers' stack symbols: llvm-symbolizer (llvm) reads the C library's
  # detached symbols (libc6-dbg), so the leak suppressions can name the loader's
  # set-up call (_dl_init) on any machine
  llvm libc6-dbg
  # picture layer, text, artwork, preferences
  libcairo2-dev libpango1.0-dev libfontconfig-dev libvips-dev libvips-tools
  librsvg2-dev libplist-dev
  # photo library index
  libsqlite3-dev
  # camera: GStreamer with its camera source (good plug-ins), test source and
  # conversions (base plug-ins)
  libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # desktop host and web view
  libgtk-4-dev libwebkitgtk-6.0-dev
  # screenshots through the desktop portal
  libportal-gtk4-dev
  # virtual display, input and clipboard for end-to-end tests
  xvfb xauth xdotool xclip x11-utils x11-xkb-utils x11-xserver-utils dbus dbus-x11 imagemagick
  # the stand-in desktop portal of the screenshot test
  python3-dbus python3-gi
  # reading text back from pictures: the test that the blur tool's blur hides text
  tesseract-ocr
  # checking the desktop integration files
  appstream desktop-file-utils
  # translations: compiling and extracting the texts (gettext), the help page's
  # (itstool), and the German locale the tests run the app in (locales)
  gettext itstool locales
  # web page tests: a web server and a name server on loopback (python3), network
  # namespaces around them (ip)
  python3 iproute2
  # fonts the app's font configuration maps its font names to
  fonts-dejavu-core fonts-courier-prime fonts-beteckna fonts-noto-core
  fonts-inter fonts-lato fonts-quicksand
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The German locale the tests run the app in (LANG=de_DE.UTF-8), made once.
ensure_german_locale() {
  if locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then return 0; fi
  echo "setup: making the de_DE.UTF-8 locale"
  if [ -f /etc/locale.gen ] && command -v locale-gen >/dev/null; then
    $SUDO sed -i 's/^# *\(de_DE\.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^de_DE\.UTF-8 UTF-8' /etc/locale.gen || echo 'de_DE.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null
  else
    $SUDO localedef -i de_DE -c -f UTF-8 de_DE.UTF-8
  fi
  locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8' || {
    echo "setup: the de_DE.UTF-8 locale could not be made" >&2
    exit 1
  }
}

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages present"
  ensure_german_locale
  exit 0
fi

mkdir -p build
log=$PWD/build/setup.log
: >"$log"
fail() {
  echo "setup: $1 failed; the package manager said:" >&2
  cat "$log" >&2
  echo "setup: (this output is also in $log)" >&2
  exit 1
}

echo "setup: ${#missing[@]} of ${#packages[@]} packages missing: ${missing[*]}"
if [ ${#missing[@]} -gt 20 ]; then
  echo "setup: on a fresh machine this installs about 630 packages (450 MB) and takes 5 to 15 minutes"
fi
echo "setup: the package manager's output goes to $log"
export DEBIAN_FRONTEND=noninteractive
started=$(date +%s)
echo "setup: updating the package lists"
$SUDO apt-get update >>"$log" 2>&1 || fail "apt-get update"
echo "setup: installing (with what they need)"
$SUDO apt-get install -y --no-install-recommends "${missing[@]}" >>"$log" 2>&1 || fail "apt-get install"
installed=$(grep -c '^Setting up ' "$log" || true)
echo "setup: installed $installed packages in $(($(date +%s) - started)) s"
ensure_german_locale
