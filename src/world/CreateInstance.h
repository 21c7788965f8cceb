#pragma once
// Places a prop group's props: copies of named templates at the group's own pose, and pooled
// props from a stored layout (a ParkingData asset); removes them again when the group is
// switched off, returning pooled props to the pool and destroying the copies one per frame.
#include <memory>
#include <string>
#include <vector>

#include "flow/ParkingData.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Sequence.h"

class CreateInstance : public cc::Component {
 public:
  /// Entry of `itemsList` that is placed.
  int itemNumner = 0;
  /// Object templates copied at the group's pose, as children of the group.
  std::vector<std::string> load_ByName;
  /// Props spawned from the pool, in layout order: entry j belongs to record j.
  std::vector<cc::Ref<cc::GameObject>> items_loaded;
  /// Copies made from `load_ByName`.
  std::vector<cc::Ref<cc::GameObject>> items_Instantiated;
  /// The layouts; may be empty (then only `load_ByName` is placed).
  std::vector<std::shared_ptr<ParkingData>> itemsList;
  /// Pooled props become children of the group (keeping their world pose).
  bool setParent = false;

  /// Places the group's props.
  void InitItem();
  /// Removes them: pooled props at once, copies one per frame from the end of this frame.
  void Disable_();
  /// Moves every placed pooled prop by one floor step times `dir` along world up.
  void MoveItemsToFloor(float dir);
  /// The layout that is placed, or null when there is none.
  const ParkingData* SelectedLayout() const;

  /// Makes room in the group's lists for everything it places, so switching it on the
  /// first time while the player drives allocates nothing.
  void Start() override;
  void OnDisable() override;

 private:
  cc::Sequence CleanUp();
  void RemoveItems(bool reportMissingPool);

  /// Metres between two floors of a stacked layout.
  float floorDifference = 6.5992f;
  /// Copies on their way out: a group switched on again while they go keeps its new ones.
  std::vector<cc::Ref<cc::GameObject>> leaving;
};
