#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/math/color.h"
#include "engine/render/sprite.h"
#include "engine/routine/routine.h"
#include "engine/scene/component.h"
#include "services/audio_object.h"

namespace zv {
class Animator;
class Button;
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace zv
class RadarMap;

// The final report: the saved results folded into five attributes, revealed one
// by one on the radar chart with a counting headline and a graded comment, then a summary
// page with the player's title, a slider, comment and face per attribute, and the ways to
// share it. Leaving it restarts the game.
class EndPanel : public zv::Component {
 public:
  static constexpr int kAttributeCount = 5;
  static constexpr double kFadeSeconds = 0.2;
  static constexpr double kLabelFadeSeconds = 0.5;
  static constexpr double kCountSeconds = 0.8;
  // The Next button stays locked this long after a reveal set its values.
  static constexpr double kNextLockSeconds = 0.8;
  static constexpr const char* kIdleState = "endpanelIdle";
  static constexpr const char* kSummaryState = "endpanel2";
  static constexpr const char* kShareTitle = "分享你的傲人属性!";
  static constexpr const char* kScreenshotFile = "test.png";
  static constexpr const char* kUntested = "未测";

  zv::Handle<RadarMap> radarMap;
  std::vector<float> scores = std::vector<float>(kAttributeCount, 0.0f);
  std::vector<float> scoresForShow = std::vector<float>(kAttributeCount, 0.0f);
  // Per attribute: at least one of its tests was played. One that was not reads
  // "未测" and stays out of the title and the share text.
  std::vector<bool> tested = std::vector<bool>(kAttributeCount, true);
  std::array<zv::Handle<zv::Text>, kAttributeCount> levelNameText;
  std::array<std::string, kAttributeCount> levelKey{"感知", "智力", "反应", "精准", "速度"};
  zv::Handle<zv::CanvasGroup> downMessageCanvas;
  zv::Handle<zv::Slider> downMessageSlider;
  zv::Handle<zv::Text> downTitle;
  zv::Handle<zv::Text> downDesc;
  int messageIndex = -1;
  // Empty while the next reveal may start; a finished handle once the summary is built.
  std::optional<zv::RoutineHandle> revealHandle;
  zv::Handle<zv::Button> nextButton;
  AudioObject showAudio;
  AudioObject endAudio;
  zv::Handle<zv::Animator> anim;
  std::array<zv::Handle<zv::Slider>, kAttributeCount> panel2Sliders;
  std::array<zv::Handle<zv::Text>, kAttributeCount> panel2Text;
  std::array<zv::Handle<zv::Image>, kAttributeCount> panel2Faces;
  // By grade 1 to 4; entry 0 is never read.
  std::array<std::shared_ptr<zv::Sprite>, 5> faseSprites;
  std::array<zv::Color, 5> faceColors{};
  zv::Handle<zv::Text> title;
  // Once per run of the app, so it outlives the scene reload of a restart.
  static inline bool isShowed = false;

  void Show();
  // The names of the catalogue's levels of each attribute, in the report's order.
  static std::vector<std::vector<std::string>> AttributeLevels();
  // The mean percentile of the named levels.
  float GetScore(std::span<const std::string> levelKeys) const;
  // Whether any of the named levels has been played.
  bool AnyPlayed(std::span<const std::string> levelKeys) const;
  zv::Routine ShowNextLevelMessage();
  static std::string GetTitle(const std::vector<float>& scores);
  // The title from the tested attributes only: the pentagon needs all five tested; the
  // other rules, the balance and the mean read the tested ones.
  static std::string GetTitle(const std::vector<float>& scores, const std::vector<bool>& tested);
  std::string GetText() const;

  void OnClickNextButton();
  // The game starts again from its boot.
  void OnClickBack();
  void OnClickShare();
  void CopyText();
  void OnClickForm();
  void OnClickStore();
  void OnClickMoreGame();
  void ScreenShot();

  // The whole percent shown for an attribute value: truncated, kept in [0, 100].
  static int Percent(float value);
  // Reveal grade (thresholds 0.85 / 0.6 / 0.3) and summary grade (0.8 / 0.6 / 0.4), 1 to 4.
  static int RevealGrade(float value);
  static int SummaryGrade(float value);
  static std::string ScreenshotPath();

 private:
  void BuildSummary();
  static void ShowTip(const std::string& text);
};
