#pragma once
// Prop-layout authoring: records the placed children of an object into a layout asset,
// sorts placed meshes into groups by name prefix, and renames them.
#include <memory>
#include <string>
#include <vector>

#include "flow/ParkingData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

class CreateLevelNew : public cc::Component {
 public:
  /// The layout asset records are appended to.
  std::shared_ptr<ParkingData> item_list;
  /// The object whose children are recorded or grouped.
  cc::Ref<cc::GameObject> parentObj;
  /// Name prefixes to group by (FindItems).
  std::vector<std::string> itemName;
  /// The prefix this instance handles (Renametems).
  std::string item;
  /// Replacement name (Renametems); empty renames nothing.
  std::string newName;

  /// Appends one record per child of `parentObj`, in child order: world position, Euler
  /// angles, world scale and name.
  void SetChildsTransform();
  /// One new group object per prefix, holding every mesh under `parentObj` whose name
  /// starts with the prefix; each group gets its own CreateLevelNew for that prefix.
  void FindItems();
  /// Renames every mesh under `parentObj` whose name starts with `item` to `newName`.
  void Renametems();
};
