#pragma once
// How the process asks the C library for memory.

namespace pelverine::runtime {

// Makes every large block (a decoded picture, a pack, a sound) its own
// mapping that goes back to the system when freed. By default the C library
// raises that threshold as large blocks come and go, after which pictures
// decoded on a scene's first visit stay in the heap, fragmented, and a long
// game's footprint only grows. Call once, before anything is allocated in bulk.
void returnLargeBlocksToTheSystem();

}  // namespace pelverine::runtime
