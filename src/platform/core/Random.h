#pragma once
// Random ranges and 2D Perlin noise. The generator is seeded per run so headless runs repeat.
#include <cstdint>

namespace cc::Random {

/// Uniform float in [min, max], both ends included.
float Range(float min, float max);
/// Uniform int in [min, max): the maximum is excluded; returns min when max <= min.
int Range(int min, int max);
/// Uniform float in [0, 1].
float Value();
void Seed(uint32_t seed);

}  // namespace cc::Random

namespace cc {
/// Smooth 2D gradient noise, about 0..1 (may stray slightly outside).
float PerlinNoise(float x, float y);
}  // namespace cc
