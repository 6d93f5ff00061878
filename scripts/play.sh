#!/usr/bin/env bash
# Sets up, builds and starts the game: in a window when there is a display, otherwise the
# headless demo (the autopilot drives a race and the result is printed).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
"$here/scripts/setup.sh" "$here/build"
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec "$here/build/app/drift" "$@"
fi
echo "No display: playing the headless demo."
exec "$here/build/app/drift" --headless --autopilot --scene "${DRIFT_DEMO_SCENE:-1}" "$@"
