#!/usr/bin/env bash
# The README's play command: install what is missing, build, run the game (a window with a display, else the demo).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
dir=$(scripts/build.sh release)
exec "$dir/app/dossier" "$@"
