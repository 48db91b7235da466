#pragma once
// Bakes a whole pack from PACK.yaml: every scene in parallel (close-ups after
// the scenes whose backdrops they borrow), every sound, then one archive.
// Unchanged inputs are taken from the cache and an unchanged archive is not
// rewritten.

#include <filesystem>
#include <string>
#include <vector>

#include "pack/core/scene_bake.h"
#include "pack/core/source_error.h"

namespace pelverine::pack {

struct PackBakeOptions {
  std::filesystem::path cacheDir = "build/bake-cache";
  unsigned jobs = 0;  // 0: one per hardware thread
  BakeSettings settings;
};

struct PackBakeReport {
  std::size_t scenes = 0;
  std::size_t sounds = 0;
  bool wrote = false;
};

// Throws SourceErrors listing every problem found.
PackBakeReport bakePack(const std::filesystem::path& description, const std::filesystem::path& out,
                        const PackBakeOptions& options);

// Everything bakePack would refuse, without drawing or writing; empty when fine.
std::vector<SourceError> checkPack(const std::filesystem::path& description,
                                   const PackBakeOptions& options);

}  // namespace pelverine::pack
