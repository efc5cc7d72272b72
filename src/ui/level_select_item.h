#pragma once

#include <memory>
#include <vector>

#include "engine/animation/tween_animation.h"
#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace zv {
class AnimationPlayer;
class Button;
class Text;
}  // namespace zv
class LevelSelect;
class LevelSystem;
class LevelUIItem;

// One group of the level selection: a header button that unfolds and folds the group's
// list of level entries.
class LevelSelectItem : public zv::Component {
 public:
  // The list's top edge in the unfolding animation's frame, and the gap under it.
  static constexpr float kListTop = 967.0f;
  static constexpr float kListGap = 10.0f;

  int id = 0;
  zv::Handle<zv::Button> button;
  // Unfolds the entry list; holds the list's anchored-position animation.
  zv::Handle<zv::AnimationPlayer> tp;
  zv::Handle<zv::Node> childsTrans;
  zv::Handle<LevelSelect> levelSelect;
  zv::AnchoredPositionAnimation* anim = nullptr;
  std::vector<std::shared_ptr<LevelUIItem>> levelUIItems;
  // Shown when every level of the group is passed.
  zv::Handle<zv::Node> doneObject;
  // "passed/total" on the header.
  zv::Handle<zv::Text> countText;

  void Init(LevelSelect* select);
  void OnClick();
  void RefreshLevelUIItem();
  // Follows a catalogue that replaced the one the group listened to (a new game).
  void Rebind();

 protected:
  void OnDestroy() override;

 private:
  void Subscribe();
  void Unsubscribe();
  std::weak_ptr<LevelSystem> catalogue_;
  zv::Event<>::Id passListener_ = 0;
};
