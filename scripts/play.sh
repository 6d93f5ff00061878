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
# The day track by name: its build index follows the missions (drift scenes lists the order).
demo="${DRIFT_DEMO_SCENE:-$("$here/build/app/drift" scenes | awk -F'\t' '$2 == "DayTrack" { print $1 }')}"
exec "$here/build/app/drift" --headless --autopilot --scene "$demo" "$@"
