#!/usr/bin/env bash
# Builds the program (Release) into build/, compiles the sample module it ships (the public-domain
# King James Version) with the program's own module compiler into the program folder, where the
# first start finds it, and starts the program. What the build and the compiler print goes to
# the log files the script names; a step that fails says so in one line and ends the script. The
# compiler keeps its catalogue and logs in the sample's own folder: a catalogue in the user's
# folder before the first start would make the program skip its first-start set-up.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
mkdir -p build
log=build/run-build.log
echo "Building the program into build/ (log: $log)"
if ! { cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DVRN_TESTS=OFF -DVRN_BENCH=OFF &&
       cmake --build build; } > "$log" 2>&1; then
  echo "scripts/run.sh: the build failed; see $log" >&2
  exit 1
fi

sample=build/sample
module=build/vrn/KJV/
if [ ! -f "${module}Version.Dat" ]; then
  rm -rf "$sample"
  mkdir -p "$sample/source" "$sample/control" "$sample/work" "$sample/user" "$module"
  compiled=build/run-sample.log
  echo "Compiling the sample module into $module (log: $compiled)"
  if ! { gzip -dc tests/data/kjv/kjv.tsv.gz > "$sample/kjv.tsv" &&
         build/tools/tsv2vrn --title "King James Version" "$sample/kjv.tsv" "$sample/source" "$sample/control" KJV &&
         build/tools/vrn-tools BuildModule --source "$sample/source/" --destination "$module" \
           --working "$sample/work/" --control "$sample/control/" --user-data "$sample/user/" \
           --power-user KJV; } > "$compiled" 2>&1; then
    rm -f "${module}Version.Dat"
    echo "scripts/run.sh: compiling the sample module failed; see $compiled" >&2
    exit 1
  fi
fi
# The module opens and has its verses; the program shows them.
if ! build/tools/vrn-verse verse "$module" "John 3:16" > /dev/null; then
  echo "scripts/run.sh: the sample module $module does not open" >&2
  exit 1
fi

echo "Starting build/vrn/Vrn"
build/vrn/Vrn "$@"
