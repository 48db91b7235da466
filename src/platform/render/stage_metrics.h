#pragma once
// The fixed size of the stage every renderer draws onto, in stage units.

namespace pelverine::render {

inline constexpr int kStageWidth = 1280;
inline constexpr int kStageHeight = 720;

}  // namespace pelverine::render
