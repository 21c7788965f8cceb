/*
 * Copies the player's x, z and yaw to the camera after the frame's updates.
 */
#include "world/Minimap.h"

using namespace cc;

void Minimap::LateUpdate() {
  Transform* target = player.Get();
  if (!target) return;
  const Vec3 at = target->position();
  transform().SetPositionAndRotation({at.x, transform().position().y, at.z}, Euler(90, target->eulerAngles().y, 0));
}
