#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the benchmarks need, and only those that
# are missing: when all are present it just checks and returns.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config git clang-format
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libplist-dev libicu-dev icu-devtools libcli11-dev
  libpango1.0-dev libcairo2-dev fonts-inter fonts-dejavu-core zlib1g-dev libisal-dev hyperfine lld
  gettext
  libgtk-3-dev libgtk-layer-shell-dev libwayland-dev libwayland-bin wayland-protocols libx11-dev
  xvfb sway grim x11-utils x11-xserver-utils xdotool openbox dbus dbus-x11 libglib2.0-bin
  clang-16 libclang-rt-16-dev time help2man dpkg-dev binutils
  locales fonts-noto-cjk fonts-noto-ui-core
  libxext-dev
  xcompmgr
  lintian systemd
  at-spi2-core python3-pyatspi
  waybar
  lintian systemd at-spi2-core python3-pyatspi
)

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

# The locales the language tests run under (gettext and ICU both need the system to know them).
if [ ${#missing[@]} -eq 0 ]; then
  bash "$(dirname "$0")/generate-locales.sh"
  exit 0
fi

echo "bootstrap: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
bash "$(dirname "$0")/generate-locales.sh"
