#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/level_object.h"
#include "engine/routine/routine.h"
#include "services/audio_object.h"

namespace zv {
class AnimationPlayer;
class Text;
}  // namespace zv
class PressPad;

// Time precision: a stopwatch runs from the start of the level and the player stops it as
// close to the target time (10 s) as possible. The stop is scored once through the score
// curve of the absolute error, and the level ends a little later.
class LevelObject_Time : public LevelObject {
 public:
  AudioObject clickAuduio;
  zv::Handle<zv::Text> timeText;
  // The stop effect on the stopwatch display; enabling it plays it.
  zv::Handle<zv::AnimationPlayer> timeTweem;
  // Elapsed game seconds.
  float timer = 0.0f;
  bool isClick = false;
  // [absolute error in seconds, points], errors rising.
  std::vector<std::array<float, 2>> scoreCurve;
  float targetTime = 10.0f;
  float doneDelay = 2.0f;
  // The stop button: the stop counts at the moment of the press.
  zv::Handle<PressPad> stopButton;

  // The display of a time, its three fields with at least two digits each when padded
  // ("09:98:37"), as plain numbers otherwise ("9:98:37"). The third field is what lies
  // below the hundredths, in ten-thousandths of a second.
  static std::string FormatTime(float seconds, bool padded);

  void Init(std::shared_ptr<LevelItem> li) override;
  void GameStart() override;
  void OnUpdate() override;
  // Stops the stopwatch now.
  void Click();
  // Stops the stopwatch as it read at this game time (the moment of the press).
  void ClickAt(double eventTime);
  void Done();

 private:
  zv::Routine DoneAfter(double seconds);
  // The game time the timer reads up to, and the timer in full precision (timer is its
  // float copy).
  double timerClock_ = 0.0;
  double elapsed_ = 0.0;
};
