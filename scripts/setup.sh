#!/usr/bin/env bash
# Installs the Debian packages the game needs (only those missing), then configures and builds.
#   scripts/setup.sh [BUILD_DIR] [extra cmake options...]
# DRIFT_BUILD_TARGET builds one target (and what it needs) instead of everything; DRIFT_JOBS
# caps the compile jobs (default: the cores, at most 8).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build}"
shift || true

packages=(build-essential cmake pkg-config libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev
  libsqlite3-dev nlohmann-json3-dev libglm-dev libfmt-dev libcli11-dev libstb-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libgl1-mesa-dri sqlite3 clang libclang-rt-14-dev)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

jobs="${DRIFT_JOBS:-$(nproc)}"
[ "$jobs" -gt 8 ] && jobs=8
cmake -S "$here" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build "$build" -j"$jobs" ${DRIFT_BUILD_TARGET:+--target "$DRIFT_BUILD_TARGET"}
