// libFuzzer entry: every input goes through fuzz::readServerAnswer.
#include "fuzz/fuzz_entry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return pelverine::fuzz::runEntry(pelverine::fuzz::readServerAnswer, data, size);
}
