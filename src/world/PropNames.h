#pragma once
// Pool item names the prop groups treat specially; the pool catalogue and the layouts use
// the same names.
namespace world {

inline constexpr const char* kCrackerItem = "CRACKER";  ///< breakable brick wall
inline constexpr const char* kBarrelItem = "Barrel";
inline constexpr const char* kSphereItem = "Sphere";

}  // namespace world
