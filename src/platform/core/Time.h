#pragma once
// Frame time, the fixed physics step and the global time scale.
#include <cstdint>

namespace cc::Time {

/// Seconds of game time since the last frame (the fixed step inside FixedUpdate).
float deltaTime();
/// Seconds of real time since the last frame, ignoring the time scale.
float unscaledDeltaTime();
/// The physics step: 0.02 s of game time.
float fixedDeltaTime();
/// Game time since launch (follows the time scale).
double time();
/// Unscaled time since launch.
double unscaledTime();
/// Game time at the current or last physics step.
double fixedTime();
/// Frames since launch.
int64_t frameCount();
/// The global time scale: 1 normal, 0 paused, 0.35 slow motion.
float timeScale();
void SetTimeScale(float scale);
/// True while the engine runs FixedUpdate and the physics step.
bool InFixedStep();

}  // namespace cc::Time
