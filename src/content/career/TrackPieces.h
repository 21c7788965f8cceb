#pragma once
// The solid pieces a stunt track is made of: road slabs (sloped ones are ramps and kickers),
// boxes (platforms, blocks) and the flat ground under everything.
#include <memory>

#include "content/career/LevelData.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"

namespace content::career {

/// Builds one piece in the scene being built, with its collider and, when `drawn`, its look
/// (a flat road laid in a stretch is drawn by the stretch's ribbon instead).
cc::GameObject* BuildTrackPiece(const TrackPiece& piece, cc::Transform* parent = nullptr, bool drawn = true);
/// A flat floor whose top lies at `height`, covering x and z from `min` to `max`.
cc::GameObject* BuildGround(float height, cc::Transform* parent, cc::Vec2 min, cc::Vec2 max);
/// A floor 500 m square around the origin.
cc::GameObject* BuildGround(float height, cc::Transform* parent = nullptr);
/// A pyramid of loose 1.2 m crates (40 kg each), `rows` high, standing on the ground at `at`,
/// for a car to plough through.
void BuildCrateStack(const cc::Vec3& at, int rows, const std::shared_ptr<cc::Material>& look);
/// The whole track of a level under one object named "Track", with the ground, the hills
/// and barriers at its edge and the dressing round the course.
cc::GameObject* BuildTrack(const LevelData& level);

}  // namespace content::career
