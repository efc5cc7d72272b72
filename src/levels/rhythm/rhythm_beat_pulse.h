#pragma once

#include "engine/core/event.h"
#include "engine/scene/component.h"

namespace zv {
class Image;
}  // namespace zv
class LevelObject_Rhythm;
class RhythmGameSceneController;

// What a copy of the beat pulse takes over: the parts it shows.
struct RhythmBeatPulseSettings {
  zv::Handle<LevelObject_Rhythm> level;
  zv::Handle<zv::Image> ring;
  zv::Handle<zv::Image> pad;

  bool operator==(const RhythmBeatPulseSettings&) const = default;
  void Remap(const zv::CloneMap& map);
};

// The beat made visible, for a player with the sound off: on every beat the ring around
// the tap pad flashes and the pad lights up, on the game time the beat falls on. It also
// keeps the HUD's score slot a number once scoring has begun or the test is over, where
// it read the red line's note before.
class RhythmBeatPulse : public zv::ClonableComponent<RhythmBeatPulse>,
                        public RhythmBeatPulseSettings {
 public:
  using Settings = RhythmBeatPulseSettings;
  static constexpr float kFlashSeconds = 0.28f;

  RhythmBeatPulse() = default;
  // A copy keeps the settings, not the listening of the original.
  RhythmBeatPulse(const RhythmBeatPulse& other);
  RhythmBeatPulse& operator=(const RhythmBeatPulse&) = delete;

  // Beats flashed so far (tests).
  int flashes() const { return flashes_; }

 protected:
  void Update() override;
  void OnDestroy() override;

 private:
  void Listen(RhythmGameSceneController& controller);
  void Flash();
  void ShowScore();

  zv::Handle<RhythmGameSceneController> controller_;
  zv::Event<int, double>::Id beatId_ = 0;
  zv::Event<int, int>::Id scoredId_ = 0;
  // Game seconds since the last beat's flash began; the flash is over past kFlashSeconds.
  float sinceFlash_ = kFlashSeconds;
  int flashes_ = 0;
  bool scoring_ = false;
};
