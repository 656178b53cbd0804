#!/usr/bin/env bash
# Installs the Debian 12 packages the build needs, only when one is missing (idempotent, quiet when all are there).
set -euo pipefail
pkgs=(cmake ninja-build pkg-config g++ libgtest-dev libgmock-dev libbenchmark-dev openjdk-17-jdk-headless
      libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libglm-dev libstb-dev fonts-wqy-microhei xvfb xauth
      libbullet-dev libpugixml-dev nlohmann-json3-dev libsqlite3-dev clang)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "installing: ${missing[*]}" >&2
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q >&2
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
