#!/usr/bin/env bash
# Builds the native code for arm64 (the phones' architecture) with Debian's cross compiler and the :arm64
# multiarch libraries, then runs the whole test suite under qemu-user, JVM tests included (the arm64 JVM runs
# under qemu too). Installs what is missing first; refuses if apt would remove any package to do so.
# The window backend is left out: SDL2_mixer's arm64 development package cannot sit beside the host's.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
start=$(date +%s)

host_pkgs=(g++-aarch64-linux-gnu qemu-user-static)
arm_pkgs=(libgtest-dev libgmock-dev libbenchmark-dev libbullet-dev libpugixml-dev libsqlite3-dev libstb-dev
          openjdk-17-jre-headless)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
wanted=("${host_pkgs[@]}" "${arm_pkgs[@]/%/:arm64}")
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  export DEBIAN_FRONTEND=noninteractive
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then
    $sudo dpkg --add-architecture arm64
  fi
  $sudo apt-get update -q >&2
  # Multiarch packages must match the host's versions; never let apt remove a host package to get there.
  if apt-get install -s --no-install-recommends "${missing[@]}" | grep -q '^Remv'; then
    echo "test-arm64: apt would remove packages to install ${missing[*]}; not doing it:" >&2
    apt-get install -s --no-install-recommends "${missing[@]}" | grep '^Remv' >&2
    exit 1
  fi
  $sudo apt-get install -y -q --no-install-recommends "${missing[@]}" >&2
fi

dir=build-arm64
cmake -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake \
      -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDOSSIER_WERROR=ON -DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON >&2
cmake --build "$dir" -j "$(nproc)" >&2
built=$(date +%s)
export SDL_AUDIODRIVER=dummy
status=0
ctest --test-dir "$dir" --output-on-failure -j "$(nproc)" || status=$?
echo "test-arm64: build $((built - start)) s, tests $(($(date +%s) - built)) s" >&2
exit $status
