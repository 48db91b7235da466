#pragma once
// The level effect sounds that content clips play.

namespace pelverine::framework::clips::sounds {

inline constexpr const char* kOpen = "draw";  // an openable, a cover or a take step pressed
inline constexpr const char* kItemCollect = "itemcollect";

}  // namespace pelverine::framework::clips::sounds
