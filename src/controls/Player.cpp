/*
 * Moves and turns its object through the transform each frame; multiplying by the frame time makes
 * both speeds per second.
 */
#include "controls/Player.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"

void Player::Update() {
  const float dt = cc::Time::deltaTime();
  transform().SetPosition(transform().position() +
                          transform().forward() * (moveSpeed * cc::Input::GetAxis("Vertical") * dt));
  transform().Rotate({0, rotationSpeed * cc::Input::GetAxis("Horizontal") * dt, 0});
}
