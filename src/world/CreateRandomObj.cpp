#include "world/CreateRandomObj.h"

#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"

using namespace cc;

void CreateRandomObj::Awake() {
  OnMessage("InstantiateObj", [this](const MessageArg&) { InstantiateObj(); });
}

void CreateRandomObj::Start() { InvokeRepeating("InstantiateObj", 1, delay_); }

void CreateRandomObj::InstantiateObj() {
  GameObject* original = Obj_.Get();
  if (!original) return;
  const float x = Random::Range(pos_[0].x, pos_[1].x);
  const float y = Random::Range(pos_[0].y, pos_[1].y);
  const float z = Random::Range(pos_[0].z, pos_[1].z);
  if (GameObject* copy = Instantiate(original, Vec3{x, y, z}, transform().rotation())) copy->SetActive(true);
}
