#pragma once
// Reuses scene objects instead of creating and destroying them: props near the car are
// spawned from the pool and returned to it when the car moves away. An item is an object
// template by name; spawning takes an idle copy (or builds a new one), places it and
// activates it, so its enable callback runs again; despawning deactivates it and keeps it
// for the next spawn.
//
// One pool lives in a scene (on any object); the first one created is `Current()`.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Math.h"

namespace cc {

class ObjectPool : public Component {
 public:
  /// An item the pool serves: its name and the object template that builds it.
  struct Item {
    std::string name;
    /// Template name; empty uses `name` itself.
    std::string prefab;
    /// Copies built when the pool starts.
    int preload = 0;
  };
  std::vector<Item> items;

  /// The scene's pool, or null.
  static ObjectPool* Current();

  /// An active copy of `itemName` at `position`, turned by `eulerRotation` (degrees) and
  /// with local scale `scale`; null (with an error line) for an unknown item.
  Transform* Spawn(const std::string& itemName, const Vec3& position, const Vec3& eulerRotation,
                   const Vec3& scale);
  /// Deactivates a spawned copy and keeps it; an object the pool did not spawn is refused
  /// with an error line. Returns whether it was taken.
  bool Despawn(Transform* spawned);
  /// Whether `t` is a copy of this pool that is out in the scene.
  bool IsSpawned(const Transform* t) const;
  int SpawnedCount(const std::string& itemName) const;
  int IdleCount(const std::string& itemName) const;

  void Start() override;

 private:
  struct Copy {
    std::string item;
    Ref<GameObject> object;
    bool spawned = false;
  };
  const Item* FindItem(const std::string& itemName) const;
  GameObject* Build(const Item& item);
  std::vector<Copy> copies;
};

}  // namespace cc
