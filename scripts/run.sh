#!/usr/bin/env bash
# Builds the program (Release) into build/ and starts it from its staged program folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVRN_TESTS=OFF -DVRN_BENCH=OFF
cmake --build build
build/vrn/Vrn "$@"
echo "The program window arrives with the application shell."
