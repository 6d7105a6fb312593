#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh
# UI tests need a display: Xvfb gives them one, Mesa renders Qt Quick there.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --parallel "$(nproc)" --timeout 300
