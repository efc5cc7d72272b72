#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "services/audio_object.h"

namespace zv {
class AnimationPlayer;
class ScrollView;
class Text;
}  // namespace zv
class LevelItem;

// The tutorial screen shown before each level: the level's name, its tutorial loaded
// into a scroll view, and the play button. A level already passed is replayed only after
// a rewarded video.
class LevelTeach : public zv::Component {
 public:
  // Asset path of a level's tutorial template; {0} is the level's name.
  static constexpr const char* teachPathFormat = "Assets/ABOriginal/Teach/{0}.prefab";
  static constexpr const char* adNotReadyTip = "广告还没有准备好,请检查您的网络";

  // Index 0 shows the screen, index 1 closes it.
  std::vector<zv::Handle<zv::AnimationPlayer>> tps;
  zv::Handle<zv::Text> levelName;
  // Its content holds the tutorial.
  zv::Handle<zv::ScrollView> scroll;
  AudioObject showAudio;
  AudioObject closeAudio;
  std::shared_ptr<LevelItem> levelItem;
  // The loaded tutorial copy, or none.
  zv::Handle<zv::Node> teachObject;
  // The replay offer shown for a passed level.
  zv::Handle<zv::Node> AdPanel;
  // Shown when the level is passed.
  zv::Handle<zv::Node> doneGo;

  void Show(std::shared_ptr<LevelItem> item);
  // Back to the level selection.
  void Close();
  void OnClickPlay();
  // The replay offer's button: a rewarded video, then the level.
  void OnClickAd();
  // Starts the level through the game manager's level entry.
  void EnterLevel();

  static std::string TeachPath(const std::string& levelName);

 private:
  zv::Routine PlayShowAudio();
  void LoadTeach();
  void PlaceTeach(std::shared_ptr<zv::Node> teachTemplate);
  void PlayClose();
  // Counts tutorial loads, so a load overtaken by a later Show is dropped.
  std::uint64_t teachRequest_ = 0;
};
