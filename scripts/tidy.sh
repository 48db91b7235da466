#!/usr/bin/env bash
# Runs clang-tidy with the checks of .clang-tidy over every C++ source under
# src/, tools/ and tests/ (or over the files given) and fails on any finding:
# .clang-tidy makes every warning an error. The sources of
# tests/structure/cycle_fixture/ are left out: they are test data, never built.
#   scripts/tidy.sh [-j JOBS] [FILE...]     (JOBS: every core by default)
# It reads the default build's compile commands, configuring that build when
# needed. The fuzz targets, which only the fuzz preset builds, take the
# commands of their neighbours in the same folder.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="$(nproc)"
if [ "${1:-}" = "-j" ]; then
  jobs="${2:?usage: scripts/tidy.sh [-j JOBS] [FILE...]}"
  shift 2
fi

tidy="$(command -v clang-tidy-14 || command -v clang-tidy)"
if [ ! -f build/compile_commands.json ]; then
  cmake --preset default
fi

if [ $# -gt 0 ]; then
  files=("$@")
else
  mapfile -t files < <(git ls-files 'src/*.cpp' 'tools/*.cpp' 'tests/*.cpp' \
    ':!:tests/structure/cycle_fixture/')
fi

# Each file's count of suppressed warnings in system headers is noise.
if ! printf '%s\0' "${files[@]}" |
  xargs -0 -n 1 -P "$jobs" "$tidy" -p build --quiet \
    2> >(grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2); then
  echo "clang-tidy found problems (above)." >&2
  exit 1
fi
echo "clang-tidy is clean (${#files[@]} files)."
