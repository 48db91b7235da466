#!/usr/bin/env bash
# Builds the fuzz preset and fuzzes one reader for a while:
#   scripts/fuzz.sh READER [SECONDS]    (READER: record, cloud_record, pack,
#                                        rule_text, server_answer, referral_database;
#                                        600 s by default)
# The corpus grows in build-fuzz/corpus/READER, seeded from the project's own
# files; an input that crashes the reader lands in build-fuzz/artifacts/READER/.
# Extra libFuzzer flags may follow the seconds.
set -euo pipefail
cd "$(dirname "$0")/.."

reader="${1:?usage: scripts/fuzz.sh READER [SECONDS] [LIBFUZZER-FLAGS...]}"
seconds="${2:-600}"
shift $(($# < 2 ? $# : 2))

./scripts/deps.sh --fuzz
if [ ! -f build-fuzz/build.ninja ]; then
  cmake --preset fuzz
fi
cmake --build --preset fuzz

corpus="build-fuzz/corpus/$reader"
seeds="build-fuzz/seeds/$reader"
artifacts="build-fuzz/artifacts/$reader"
mkdir -p "$corpus" "$seeds" "$artifacts"
build-fuzz/bin/fuzz_seeds build-fuzz/seeds
case "$reader" in
  rule_text)
    for file in levels/*/*.yaml; do
      cp -f "$file" "$seeds/$(basename "$(dirname "$file")")-$(basename "$file")"
    done ;;
esac
if [ -d "tests/fuzz/corpus/$reader" ]; then
  cp -f "tests/fuzz/corpus/$reader"/* "$seeds"/
fi

# The referral database fuzzer rewrites its file a few times an input: in a
# memory-backed folder, where syncing it costs nothing, it runs far faster.
if [ "$reader" = referral_database ] && [ -d /dev/shm ]; then
  export TMPDIR=/dev/shm
fi
# Undefined behaviour stops the run like a crash, so that its input is kept.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# One process, so that fuzzing leaves the machine's other cores to the builds.
"build-fuzz/bin/fuzz_$reader" -max_total_time="$seconds" -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "$@" "$corpus" "$seeds"
