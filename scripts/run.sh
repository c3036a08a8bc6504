#!/usr/bin/env bash
# Builds the program (Release) into build/, compiles the sample module it ships (the public-domain
# King James Version) with the program's own module compiler into the program folder, where the
# first start finds it, and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVRN_TESTS=OFF -DVRN_BENCH=OFF
cmake --build build

sample=build/sample
module=build/vrn/KJV/
if [ ! -f "${module}Version.Dat" ]; then
  rm -rf "$sample"
  mkdir -p "$sample/source" "$sample/control" "$sample/work" "$module"
  gzip -dc tests/data/kjv/kjv.tsv.gz > "$sample/kjv.tsv"
  build/tools/tsv2vrn --title "King James Version" "$sample/kjv.tsv" "$sample/source" "$sample/control" KJV
  build/tools/vrn-tools BuildModule --source "$sample/source/" --destination "$module" \
    --working "$sample/work/" --control "$sample/control/" --power-user KJV
fi
build/tools/vrn-verse verse "$module" "John 3:16"

build/vrn/Vrn "$@"
