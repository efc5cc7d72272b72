#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/level_object.h"
#include "engine/core/event.h"
#include "engine/math/vec2.h"
#include "engine/routine/routine.h"
#include "levels/math/math_config.h"
#include "services/audio_object.h"

namespace zv {
class Animator;
class Text;
}  // namespace zv

// Mental arithmetic: groups of people walk into a house and out of it; afterwards the
// player sets the number now inside on a two-digit pad. A right count scores three
// points, a wrong one costs a life; either way the next trial starts.
class LevelObject_Math : public LevelObject {
 public:
  // Where the two groups' containers start and stop, in the stage's frame.
  static constexpr zv::Vec2 kAddStart{-392.0f, -91.0f};
  static constexpr float kAddEndX = 99.0f;
  static constexpr zv::Vec2 kSubStart{125.0f, -91.0f};
  static constexpr float kSubEndX = 620.0f;
  static constexpr float kSubDelay = 0.3f;
  static constexpr int kRightScore = 3;
  static constexpr const char* kHouseState = "计算房子";

  AudioObject clickAudio;       // right answer
  AudioObject clickErrorAudio;  // wrong answer
  AudioObject moveAudio;        // an event starts
  AudioObject setNumber;        // a digit changed
  // The figures of each group, one child per figure; the parent is the moving container.
  zv::Handle<zv::Node> addTrans;
  zv::Handle<zv::Node> subTrans;
  zv::Handle<zv::Text> addText;
  zv::Handle<zv::Text> subText;
  zv::Handle<zv::Node> numberParent;
  zv::Handle<zv::Text> number1;
  zv::Handle<zv::Text> number2;
  zv::Handle<zv::Animator> anim;
  std::vector<MathConfig> configs;
  MathConfig currentConfig;
  int loopTime = 0;
  int configIndex = 0;
  int resoult = 0;
  int inputResoult = 0;
  // The digit the up and down keys change: 0 the tens, 1 the units.
  int keyDigit = 1;
  // The frames marking the digit the keys change (tens, units).
  zv::Handle<zv::Node> tensMark;
  zv::Handle<zv::Node> unitsMark;
  // The line over the stage telling the player what to do now.
  zv::Handle<zv::Text> tipText;
  // Raised as each event's groups start walking: arriving, leaving, the count after it.
  zv::Event<int, int, int> OnHumanMove;
  // Raised when the pad is shown for an answer.
  zv::Event<> OnAsk;

  void GameStart() override;
  void OnUpdate() override;
  // A pad button: 10 or -10 steps the tens digit, any other value the units digit.
  void Input(int value);
  void OnConfirm();
  // Chooses the digit the up and down keys change.
  void SelectDigit(int digit);

  bool answering() const;

 private:
  void DoWhenNewLevel();
  zv::Routine HumanMove();
  void RefreshNumber();
  void NextConfig();
  void ShowTip(const std::string& line);
};
