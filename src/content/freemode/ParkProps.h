#pragma once
// The free-mode park's object templates: the gifts (ordinary and special), the pool items
// (brick walls, barrels, balls, crate stacks).
#include "platform/core/GameObject.h"

namespace content::freemode {

/// Template names.
inline constexpr const char* kGiftPrefab = "FreeGift";
inline constexpr const char* kEggPrefab = "FreeEgg";
inline constexpr const char* kCrateStackPrefab = "CrateStack";
/// Gems an ordinary gift pays, and coins the special gift pays.
inline constexpr int kGiftGems = 2;
inline constexpr int kEggCoins = 500;
/// Bricks of a wall: columns along the wall and rows up it.
inline constexpr int kWallColumns = 6;
inline constexpr int kWallRows = 4;

/// Registers the templates (idempotent).
void RegisterParkProps();
/// The scene's object pool with the park's items.
cc::GameObject* BuildParkPool();

}  // namespace content::freemode
