#!/usr/bin/env bash
# Installs every Debian package that building, running and testing Voyalto need.
# Idempotent and non-interactive: packages already present are skipped quickly.
set -euo pipefail

packages=(
  # toolchain
  build-essential cmake ninja-build ccache pkg-config git
  # the app: Qt 6.4 and QCoro
  qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
  qt6-tools-dev qt6-tools-dev-tools
  qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-layouts
  qml6-module-qtquick-window qml6-module-qtquick-templates qml6-module-qtqml-workerscript
  qml6-module-qtquick-dialogs qml6-module-qt5compat-graphicaleffects qml6-module-qttest
  qml6-module-qtqml qml6-module-qtqml-models shared-mime-info
  qt6-5compat-dev libqt6network6 libqt6svg6 qml6-module-qtquick-shapes
  qcoro-qt6-dev
  # shared libraries
  nlohmann-json3-dev libcpp-httplib-dev libssl-dev zlib1g-dev
  # the service
  libsqlite3-dev libsodium-dev libvips-dev
  # tests, headless UI
  libgtest-dev libgmock-dev googletest xvfb xauth libgl1-mesa-dri libegl1 mesa-utils
  fonts-noto-core fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  if [ "$(id -u)" -ne 0 ]; then SUDO=sudo; else SUDO=; fi
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
