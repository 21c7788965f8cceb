#pragma once
// The game's sounds, synthesised in code at start-up and registered as clip assets.
#include <array>

namespace cc::clips {

inline constexpr const char* kClick = "click4";
inline constexpr const char* kRing = "RingSound";
inline constexpr const char* kClockTicking = "clock_ticking";  // 1 s loop: tick, tock
inline constexpr std::array<const char*, 4> kCrash = {"crash_1", "crash_2", "crash_3", "crash_4"};
/// Motor loop at idle (pitch 1); raise the pitch with the revs (about 0.6..2.5).
inline constexpr const char* kEngineLoop = "engine_loop";
inline constexpr const char* kTyreScreech = "tyre_screech";  // loop
inline constexpr const char* kWheelRoll = "wheel_roll";      // loop, rolling rumble
inline constexpr const char* kGlassBreak = "glass_break";
inline constexpr const char* kBoost = "boost";               // loop, jet roar
inline constexpr const char* kAlarm = "car_alarm";           // loop
inline constexpr const char* kSiren = "police_siren";        // loop
inline constexpr const char* kLevelComplete = "level_complete";

/// Registers every clip above (once; later calls do nothing). The samples are synthesised
/// on first use; when a sounding audio backend is already installed they are made at once.
void RegisterGameClips();

}  // namespace cc::clips
