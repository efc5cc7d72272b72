#pragma once

#include <vector>

#include "engine/core/event.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "levels/rhythm/rhythm_config.h"
#include "services/audio_object.h"

namespace zv {
class AnimationPlayer;
class Animator;
class LineRenderer;
}  // namespace zv
class LevelObject;

// What a copy of the rhythm level's world takes over: its parts, sounds and tuning.
struct RhythmGameSceneSettings {
  AudioObject click;
  AudioObject biteAudio;
  AudioObject doneAudio;
  // The sound-wave effect; its state "音波Play" replays on every tap.
  zv::Handle<zv::Animator> anim;
  float biteTime = 0.6f;
  int biteCount = 20;
  int testCount = 4;
  zv::Handle<zv::Node> linePointPrefab;
  zv::Handle<zv::Node> targetPointPrefab;
  zv::Handle<zv::LineRenderer> lineRenderer;
  zv::Handle<zv::Node> lineParent;
  float pointDistance = 6.0f;
  zv::Handle<zv::Node> redLine;
  zv::Handle<zv::AnimationPlayer> clickTween;
  std::vector<RhythmConfig> configs;
  // The play head at the marks: it walks to the red line over the first beats, then the
  // marks come to it.
  zv::Handle<zv::Node> cursor;

  bool operator==(const RhythmGameSceneSettings&) const = default;
  void Remap(const zv::CloneMap& map);
};

// The rhythm level's world, on the level's scene copy: the beat clock, the scrolling
// target marks, the red line after the practice beats, the graph of tap offsets and the
// scoring. The clock keeps every beat on its exact time whatever the frame rate, and taps
// count at the moment of the input.
class RhythmGameSceneController : public zv::ClonableComponent<RhythmGameSceneController>,
                                  public RhythmGameSceneSettings {
 public:
  using Settings = RhythmGameSceneSettings;

  // Seconds of silence before the onset of the beat sound: it is started that long ahead
  // of its beat, so the click lands on the beat and not on the frame after it.
  static constexpr double kBeatLead = 0.05;
  // A beat without a recorded tap.
  static constexpr float kNoTap = 100.0f;

  zv::Handle<LevelObject> levelObject;
  std::vector<zv::Handle<zv::Node>> linePoints;
  std::vector<float> clickTimes;
  int currentIndex = 0;
  float timer = 0.0f;
  bool isEnd = false;

  // A beat began (index from 1) at its exact game time.
  zv::Event<int, double> OnBeat;
  // The sound of a beat was started, for the game time its onset is due at.
  zv::Event<int, double> OnBeatSound;
  // A scoring beat was scored: its index and its points.
  zv::Event<int, int> OnBeatScored;

  RhythmGameSceneController() = default;
  RhythmGameSceneController(const RhythmGameSceneController& other);
  RhythmGameSceneController& operator=(const RhythmGameSceneController&) = delete;

  // The points of an offset (a fraction of the interval, -1 to 1): the score of the
  // narrowest window of the table's leading run that contains it, the first entry's score
  // when none does.
  static int WindowScore(const std::vector<RhythmConfig>& table, float x);

  void Init(LevelObject* level);
  void StartGame();
  // A tap now, or at the game time the input happened.
  void OnClick();
  void OnClickAt(double eventTime);
  void AddScore(int index);
  void UpdateLine();
  void GameOver();

 protected:
  void Update() override;

 private:
  // Runs the beat clock up to a game time: every beat passed on the way changes on its
  // exact moment, and the marks scroll to where they are at that time.
  void AdvanceClock(double to);
  void ChangeBeat(double beatTime);
  void CueBeatSound();
  void PlayBeatSoundFrom(double position);
  void PlaceMarks();

  bool started_ = false;
  // The game time the clock is at; the timer and the whole run in full precision.
  double clock_ = 0.0;
  double timer_ = 0.0;
  double elapsed_ = 0.0;
  // The last beat whose sound was started.
  int cuedBeat_ = 0;
  float lineStartX_ = 0.0f;
};
