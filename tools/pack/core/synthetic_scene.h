#pragma once
// Made-up scenes as dense as a real room, drawn from the kit, for measuring
// how fast the baker is without waiting for artists.

#include <cstdint>
#include <string>
#include <vector>

namespace pelverine::pack {

// A scene with masonry and flagstones, props with materials, a light with
// pools, four to eight sprites with states and a clip. Only props named in
// `props` are placed (pass the ones the kit has). Same seed, same text.
std::string syntheticScene(std::uint64_t seed, const std::vector<std::string>& props);

// The props a synthetic scene may use, by name.
const std::vector<std::string>& syntheticSceneProps();

}  // namespace pelverine::pack
