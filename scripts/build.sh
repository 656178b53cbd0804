#!/usr/bin/env bash
# Configures and builds one flavour, warnings as errors in each:
#   release   (default, build/)       RelWithDebInfo, what the tests and the game run
#   sanitize  (build-asan/)           Debug with address + undefined sanitizers
#   optimized (build-opt/)            Release (-O3), as a packager builds it
#   clang     (build-clang/)          RelWithDebInfo with clang++, the compiler Android uses
set -euo pipefail
cd "$(dirname "$0")/.."
flavour=${1:-release}
case "$flavour" in
  release)   dir=build;       args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  sanitize)  dir=build-asan;  args=(-DCMAKE_BUILD_TYPE=Debug -DDOSSIER_SANITIZE=ON) ;;
  optimized) dir=build-opt;   args=(-DCMAKE_BUILD_TYPE=Release) ;;
  clang)     dir=build-clang; args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++) ;;
  *) echo "usage: build.sh [release|sanitize|optimized|clang]" >&2; exit 2 ;;
esac
cmake -S . -B "$dir" -G Ninja -DDOSSIER_WERROR=ON "${args[@]}" >&2
cmake --build "$dir" -j "$(nproc)" >&2
echo "$dir"
