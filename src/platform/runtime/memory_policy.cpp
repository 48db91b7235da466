#include "platform/runtime/memory_policy.h"

#include <malloc.h>

namespace pelverine::runtime {
namespace {

// Blocks from this size up are mapped on their own. Below it, the heap's
// small allocations (nodes, strings, tables) stay as fast as ever.
constexpr int kOwnMappingBytes = 256 * 1024;

}  // namespace

void returnLargeBlocksToTheSystem() {
  // Setting the threshold by hand also stops the library from moving it.
  mallopt(M_MMAP_THRESHOLD, kOwnMappingBytes);
}

}  // namespace pelverine::runtime
