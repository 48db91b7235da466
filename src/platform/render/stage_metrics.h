#pragma once
// The fixed size of the stage every renderer draws onto, in stage units.

namespace pelverine::render {

inline constexpr int kStageWidth = 1280;
inline constexpr int kStageHeight = 720;
// Art is drawn at 1920x1080: 1.5 scene pixels to a stage unit.
inline constexpr double kArtPixelsPerUnit = 1.5;

}  // namespace pelverine::render
