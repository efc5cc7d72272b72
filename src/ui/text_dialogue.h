#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "services/audio_object.h"
#include "services/void_null_function.h"

namespace zv {
class AnimationPlayer;
class Text;
}  // namespace zv

// A dialogue box that prints queued messages character by character, each until a tap.
// Characters not yet revealed are drawn fully transparent, so the text keeps its layout
// while it is printed.
class TextDialogue : public zv::Component {
 public:
  // Seconds per character, normally and after a tap asked to hurry.
  float normalTime = 0.05f;
  float skipTime = 0.01f;
  zv::Handle<zv::Text> text;
  // Forward shows the box, back hides it.
  zv::Handle<zv::AnimationPlayer> tp;
  zv::Handle<zv::Node> skipButton;
  bool isShowing = false;
  bool isPrinting = false;
  std::string alphaCodeStart = "<color=#00000000>";
  std::string alphaCodeEnd = "</color>";
  float wordTime = 0.0f;
  // Queued messages; the first is the one on screen.
  std::vector<std::string> messages;
  // Characters revealed so far.
  int currentWordIndex = 0;
  // Raised when the box has closed.
  VoidNullFunction OnFinish;
  // Ticks once per revealed character.
  AudioObject textAudio;
  bool isInit = false;
  float timer = 0.0f;

  // Queues a message and shows the box; several calls in a row queue the messages and
  // the first one stays on screen.
  void Show(std::string message);
  // Shows what is queued (closes the box when nothing is).
  void Show();
  // A tap on the box: hurries the printing, or moves on once the message is whole.
  void OnClick();
  // Drops every message and closes the box.
  void OnClickSkip();
  // Hurries the printing as a tap does.
  void SkipPrintAnim();

 protected:
  void Update() override;

 private:
  void Init();
  void End();
  void CloseBox();
  void Closed();
  void PrintNextWord();
};
