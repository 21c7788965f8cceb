#pragma once
// Level authoring on a parent object whose children are course markers: turns a course
// into markers and markers back into a course, and dresses the markers with copies.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class LevelManager;

class CreateLevel_ : public cc::Component {
 public:
  /// The course that is edited.
  cc::Ref<LevelManager> levelmanager_;
  /// Not used by any operation; kept for scenes that set it.
  cc::Ref<cc::GameObject> box_;
  /// Object template copied by InitRandomObjs.
  std::string obj_;

  /// One cube marker per ring of the course, in course order, as children of this object.
  void CreateOldPoints();
  /// The course becomes the children's world positions, in child order; each marker is
  /// hidden once read.
  void SetCheckPoints();
  /// Removes at once every rigid body on this object and below it.
  void RemoveRigidbody();
  /// A copy of `obj_` at the middle of each child.
  void InitRandomObjs();
  /// Removes at once each child's first child.
  void DestroyrandomObj();
};
