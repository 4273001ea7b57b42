#pragma once
// Build indices of the two scenes: the start scene with the loading panel, and the main scene.

namespace game {

inline constexpr int kStartScene = 0;
inline constexpr int kMainScene = 1;

}  // namespace game
