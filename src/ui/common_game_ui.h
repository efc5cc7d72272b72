#pragma once

#include <array>
#include <string>

#include "engine/animation/tween_animation.h"
#include "engine/math/color.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "engine/ui/graphic.h"
#include "services/audio_object.h"

namespace zv {
class AnimationPlayer;
class Image;
class Text;
}  // namespace zv
class LevelObject;
class ScoreHistogram;

// The HUD every level template carries (time, lives, score, the pop-ups of what was gained
// or lost, the close button) and the result panel shown when the level is over.
class CommonGameUI : public zv::Component {
 public:
  // The result bar's picture rises from this anchored y (percentile 0) to kTowerTopY (100).
  static constexpr float kTowerBottomY = -115.0f;
  static constexpr float kTowerTopY = 82.0f;
  static constexpr float kOkButtonHeight = 100.0f;
  static constexpr float kOkButtonWidth = 400.0f;
  static constexpr double kEndPanelWait = 0.4;
  static constexpr double kRevealSeconds = 0.3;
  static constexpr zv::Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr zv::Color kGreen{0.0f, 1.0f, 0.0f, 1.0f};

  // Pulse of the time display (its node); holds a zv::ColorAnimation.
  zv::Handle<zv::AnimationPlayer> timeTP;
  // Pulse of the score display; holds a zv::ColorAnimation.
  zv::Handle<zv::AnimationPlayer> scoreTP;
  zv::Handle<zv::Text> timeText;
  zv::Handle<zv::Text> timeJumpText;
  zv::Handle<zv::Text> scoreText;
  zv::Handle<zv::Text> scoreJumpText;
  // Pulse of the life display (its node).
  zv::Handle<zv::AnimationPlayer> lifeTp;
  zv::Handle<zv::Text> lifeText;
  zv::Handle<LevelObject> levelObject;
  // The result panel's entrance; its node is the result panel.
  zv::Handle<zv::AnimationPlayer> showEndPanelTP;
  zv::Handle<zv::Text> scoreTextEndPanel;
  zv::Handle<zv::Node> tower;
  zv::Handle<zv::Node> towerTrans;
  zv::Handle<zv::Image> towerImage;
  zv::Handle<zv::Text> towerPercent;
  zv::Handle<zv::Text> downPercent;
  zv::Handle<zv::Node> okButton;
  // Beside 确定: plays the test again, at once or through the channel's video offer.
  zv::Handle<zv::Node> retryButton;
  // Bar tint at percentile 0 and at 100.
  std::array<zv::Color, 2> towerColor{kRed, kGreen};
  float towerAnimTime = 1.0f;
  zv::Handle<zv::AnimationPlayer> levelEndTween;
  AudioObject endAudio;
  AudioObject okAudio;
  // Result panel: the level's display name over the score.
  zv::Handle<zv::Text> levelNameEndPanel;
  // Result panel: where the score falls among other players', grown with the bar.
  zv::Handle<ScoreHistogram> scoreHistogram;

  // The HUD bound to a level, or none.
  static CommonGameUI* Of(const LevelObject* lo);
  // Binds the HUD to the level (listening to its events) and resets the displays; the
  // level's Init does this through its events for the HUD found above it.
  void Init(LevelObject* lo);
  void RefreshLife(float damage);
  void RefreshTime();
  void AddScore(int count);
  void AddTime(float count);
  // Starts the result routine.
  void ShowEndPanel();
  zv::Routine ShowEndPanelIE();
  // The result panel's OK: the level is destroyed and the level selection returns.
  void OnClickOKButton();
  // The result panel's 再来一次: the level goes and starts again from its countdown where
  // the channel has no videos; elsewhere the tutorial's replay offer opens.
  void OnClickRetry();
  // The HUD's close button: the level ends at once with the score reached.
  void OnClickClose();

  // The decimal text of a life count in its shortest form ("3", "2.5").
  static std::string LifeText(float life);
  // The whole percent shown for a percentile fraction, truncated and kept in [0, 100].
  static int DisplayPercent(float percent);
  // The language key of the judgement for a shown percent.
  static const char* JudgementKey(int p);
  // The bar's tint for a shown percent.
  zv::Color TowerColorAt(int p) const;
  static float TowerYAt(int p);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  // A display's text as the HUD last fitted it into its box, and the size it was built at.
  struct FittedText {
    std::string text;
    int baseSize = 0;
  };
  // A text wider than its box is drawn smaller, on two lines at most (a level may put a
  // note where a number usually stands); the next short text is drawn at its size again.
  static void Fit(zv::Text* text, FittedText& fitted);
  // Listens to the level's events; the HUD's own handle guards every callback.
  void Listen(LevelObject* lo);
  // Colours and fills a pop-up, retargets the pulse's colour and plays it from the start.
  static void Jump(zv::Text* jumpText, zv::AnimationPlayer* pulse, float count);
  // Destroys the level and shows the level selection; false when already leaving.
  bool Leave();
  zv::RoutineHandle endRoutine_;
  bool leaving_ = false;
  std::array<FittedText, 3> fitted_;
};
