#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "services/audio_object.h"

namespace zv {
class AnimationPlayer;
class CanvasGroup;
class Slider;
class Text;
}  // namespace zv
class HistoryCard;
class LevelSelectItem;
class LevelSystem;

// The hub between the levels: the levels in groups that unfold into their entries, the
// progress over all levels, the way to the final report (behind a rewarded video the first
// time), a rewarded video that removes the banner, and the way back to the title.
class LevelSelect : public zv::Component {
 public:
  // Stored-settings keys.
  static constexpr const char* kDisableBannerKey = "disableBanner";
  static constexpr const char* kEndAdKey = "EndAd";
  static constexpr float kAdRefreshSeconds = 10.0f;
  static constexpr double kEnterDelaySeconds = 0.12;
  static constexpr double kEndAdFadeSeconds = 0.3;
  static constexpr double kScrollSeconds = 0.3;

  std::vector<zv::Handle<LevelSelectItem>> items;
  int openIndex = -1;
  // The group list's layout: animation i moves group i.
  zv::Handle<zv::AnimationPlayer> tp;
  // Forward hides the content, back shows it.
  zv::Handle<zv::AnimationPlayer> hideTp;
  AudioObject openAudio;
  AudioObject closeAuido;
  AudioObject enterLevelClick;
  zv::Handle<zv::Component> floatingAppRecommendPanel;
  zv::RoutineHandle clickButton;
  zv::RoutineHandle foldButton;
  bool isHide = false;
  zv::Handle<zv::Node> progressObject;
  zv::Handle<zv::Node> finishObject;
  zv::Handle<zv::Slider> progressSlider;
  zv::Handle<zv::Text> progressText;
  // The report button's label: how many tests are done while some are missing.
  zv::Handle<zv::Text> reportLabel;
  zv::Handle<zv::Node> reportButton;
  // The report button alone in the bottom band, and beside the more-apps strip.
  static constexpr float kReportWidth = 760.0f;
  static constexpr float kReportBesideStripWidth = 500.0f;
  static constexpr float kStripX = 270.0f;
  zv::Handle<zv::CanvasGroup> endAdPanel;
  bool disableBanner = false;
  zv::Handle<zv::Node> disabneBannerButton;
  float timer = 0.0f;

  // The content's canvas group: input goes off while the content is hidden.
  zv::Handle<zv::CanvasGroup> contentGroup;
  // The scrolled list holding the groups; its height follows the unfolded group.
  zv::Handle<zv::Node> groupList;
  float foldedListHeight = 0.0f;
  float unfoldHeight = 0.0f;
  // The card of a level's past runs, over this screen; set by the scene's author.
  zv::Handle<HistoryCard> historyCard;

  void Show();
  void Hide();
  // Ignored while the content is hidden.
  void EnterLevel(std::string_view levelName);
  // Opens the level's history card; ignored while the content is hidden.
  void OpenHistory(std::string_view levelName);
  void OnClickButton(int id);
  void CloseCurrentSelect();
  void RefreshProgress();
  // The final report button.
  void ShowEndAdPanel();
  // The prompt's watch button.
  void OpenEndPanel();
  // The prompt's cancel button.
  void CloseEndAdPanel();
  void DisableBanner();
  // The close button: the game starts again from the title screen.
  void Close();
  void RefreshAdState();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  // The report button makes room for the more-apps strip while it shows.
  void PlaceReportButton();
  void OnDestroy() override;

 private:
  void StartUp();
  // Follows a catalogue that replaced the one the screen listened to (a new game).
  void Rebind();
  void Subscribe();
  void Unsubscribe();
  void ShowReport();
  // Shows the language table's text of key in the tips panel.
  void ShowTip(const std::string& key);
  void SetListHeight(float height);
  void ScrollToGroup(const LevelSelectItem& group);
  zv::Routine EnterLevelRoutine(std::string levelName);
  zv::Routine OpenRoutine(int id);
  zv::Routine FoldRoutine();

  bool started_ = false;
  std::weak_ptr<LevelSystem> catalogue_;
  zv::Event<>::Id passListener_ = 0;
};
