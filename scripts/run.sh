#!/usr/bin/env bash
# Installs what is missing, builds both programs, starts the service on loopback with its
# embedded database and demo content, and opens the app on it. Closing the app stops the service.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup-deps.sh
bash scripts/build.sh voyalto voyalto-server

data_dir=${VOYALTO_DATA_DIR:-"${XDG_DATA_HOME:-$HOME/.local/share}/voyalto-server"}
port=${VOYALTO_PORT:-8080}
mkdir -p "$data_dir"
log="$data_dir/server.log"

build/bin/voyalto-server --data-dir "$data_dir" --port "$port" --bind 127.0.0.1 2>"$log" &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null || true' EXIT

for _ in $(seq 1 100); do
  grep -q '^listening on' "$log" 2>/dev/null && break
  kill -0 "$server_pid" 2>/dev/null || { echo "voyalto-server did not start:"; cat "$log"; exit 1; }
  sleep 0.1
done
echo "voyalto-server: $(head -n 1 "$log"), data in $data_dir, log in $log"

# Without a display (a bare server, CI), the app gets a virtual one.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/voyalto --api-base-url "http://127.0.0.1:$port/api"
else
  build/bin/voyalto --api-base-url "http://127.0.0.1:$port/api"
fi
