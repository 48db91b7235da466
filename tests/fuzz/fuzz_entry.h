#pragma once
// What every fuzzer does with one input: run its reader, and stop like a
// crash when the input made the reader break a promise.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <spdlog/spdlog.h>

#include "fuzz/readers.h"

namespace pelverine::fuzz {

inline int runEntry(Verdict (*reader)(Bytes), const std::uint8_t* data, std::size_t size) {
  // The readers log every refusal; at thousands of inputs a second the log
  // would cost more than the reading.
  static const bool quiet = (spdlog::set_level(spdlog::level::off), true);
  (void)quiet;
  const Verdict verdict = reader(Bytes(data, size));
  if (!verdict.broken.empty()) {
    std::fprintf(stderr, "reader broke a promise: %s\n", verdict.broken.c_str());
    std::abort();
  }
  return 0;
}

}  // namespace pelverine::fuzz
