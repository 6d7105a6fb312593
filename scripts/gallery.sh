#!/usr/bin/env bash
# Renders every screen built so far, in its main states, to build/gallery/*.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh voyalto-gallery
rm -rf build/gallery
xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/voyalto-gallery build/gallery "$@"
