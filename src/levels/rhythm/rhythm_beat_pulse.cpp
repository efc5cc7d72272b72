/*
 * Flashes a ring and a pad on each beat and lets them fade. Update looks for the level's
 * controller until there is one, and Listen then hooks onto its beat and scoring events. A beat
 * only resets sinceFlash_; the look is worked out from that time on each update. From the first
 * scored beat, or once the level is done, the score is also written to the HUD.
 */
#include "levels/rhythm/rhythm_beat_pulse.h"

#include <algorithm>
#include <string>

#include "engine/runtime/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "levels/rhythm/level_object_rhythm.h"
#include "levels/rhythm/rhythm_game_scene_controller.h"
#include "ui/common_game_ui.h"

namespace {

constexpr zv::Color kPadRest = zv::Color::FromHex(0x6C63FF);
constexpr zv::Color kPadLit = zv::Color::FromHex(0x9C96FF);

}  // namespace

// Copies the settings only: a copy does not take over the controller or listener ids and hooks up
// for itself in Update.
RhythmBeatPulse::RhythmBeatPulse(const RhythmBeatPulse& other)
    : ClonableComponent(other), RhythmBeatPulseSettings(other) {}

void RhythmBeatPulseSettings::Remap(const zv::CloneMap& map) {
  level = map.Remap(level);
  ring = map.Remap(ring);
  pad = map.Remap(pad);
}

void RhythmBeatPulse::Update() {
  LevelObject_Rhythm* lo = level.get();
  if (!lo) return;
  if (!controller_)
    if (RhythmGameSceneController* c = lo->sceneController.get()) Listen(*c);
  sinceFlash_ += static_cast<float>(zv::Engine::Instance().time().deltaTime);
  const float t = std::clamp(sinceFlash_ / kFlashSeconds, 0.0f, 1.0f);
  // Squared, so the light drops fast and then tails off: halfway through, glow is 0.25, the ring's
  // alpha 0.225 and its scale 1.045.
  const float glow = (1.0f - t) * (1.0f - t);
  if (zv::Image* r = ring.get()) {
    r->SetAlpha(0.9f * glow);
    r->node()->SetLocalScale(1.0f + 0.18f * glow);
  }
  if (zv::Image* p = pad.get()) p->SetColor(zv::Color::Lerp(kPadRest, kPadLit, glow));
  if (scoring_ || lo->done) ShowScore();
}

void RhythmBeatPulse::Listen(RhythmGameSceneController& controller) {
  controller_ = &controller;
  zv::Handle<RhythmBeatPulse> self(this);
  beatId_ = controller.OnBeat.Add([self](int, double) {
    if (RhythmBeatPulse* pulse = self.get()) pulse->Flash();
  });
  scoredId_ = controller.OnBeatScored.Add([self](int, int) {
    if (RhythmBeatPulse* pulse = self.get()) pulse->scoring_ = true;
  });
}

void RhythmBeatPulse::Flash() {
  sinceFlash_ = 0.0f;
  ++flashes_;
}

void RhythmBeatPulse::ShowScore() {
  LevelObject_Rhythm* lo = level.get();
  CommonGameUI* hud = lo ? CommonGameUI::Of(lo) : nullptr;
  zv::Text* slot = hud ? hud->scoreText.get() : nullptr;
  const std::string shown = std::to_string(lo ? lo->score : 0);
  // Sets the text only when it differs, as this runs every update once scoring has begun.
  if (slot && slot->text() != shown) slot->SetText(shown);
}

void RhythmBeatPulse::OnDestroy() {
  if (RhythmGameSceneController* c = controller_.get()) {
    c->OnBeat.Remove(beatId_);
    c->OnBeatScored.Remove(scoredId_);
  }
}
