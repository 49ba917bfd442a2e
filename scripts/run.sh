#!/usr/bin/env bash
# Installs what the program needs, builds it and the developer tool gvtool (Release) and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release --target Greyvault gvtool
exec ./build/release/src/Greyvault
