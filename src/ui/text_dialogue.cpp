#include "ui/text_dialogue.h"

#include "engine/animation/animation_player.h"
#include "engine/input/input.h"
#include "engine/runtime/engine.h"
#include "engine/ui/text.h"
#include "engine/ui/utf8.h"

void TextDialogue::Init() {
  isInit = true;
  zv::AnimationPlayer* player = tp.get();
  if (!player) return;
  zv::Handle<TextDialogue> self(this);
  player->onForwardArrived.Add([self] {
    if (self) self->isPrinting = true;
  });
  player->onBackArrived.Add([self] {
    if (self) self->Closed();
  });
}

void TextDialogue::Show(std::string message) {
  if (!isInit) Init();
  messages.push_back(std::move(message));
  Show();
}

void TextDialogue::Show() {
  if (!isInit) Init();
  currentWordIndex = 0;
  isShowing = true;
  if (messages.empty()) {
    End();
    return;
  }
  timer = 0.0f;
  if (text) text->SetText("");
  if (node()->activeSelf()) {
    isPrinting = true;
  } else {
    node()->SetActive(true);
    if (tp) {
      tp->PlayForward();
    } else {
      isPrinting = true;
    }
  }
  wordTime = normalTime;
}

void TextDialogue::Update() {
  // The keyboard's tap on the box (a focused skip button has taken the key already).
  if (isShowing &&
      (zv::Input::GetKeyDown(zv::Key::Space) || zv::Input::GetKeyDown(zv::Key::Enter))) {
    OnClick();
    return;
  }
  if (!isShowing || !isPrinting) return;
  timer -= static_cast<float>(zv::Engine::Instance().time().deltaTime);
  if (timer < 0.0f) PrintNextWord();
}

void TextDialogue::PrintNextWord() {
  timer = wordTime;
  if (messages.empty()) {
    isPrinting = false;
    return;
  }
  // Counted in characters, not bytes: a cut inside a UTF-8 sequence would garble the
  // Chinese text.
  const std::u32string message = zv::utf8::Decode(messages.front());
  if (currentWordIndex <= static_cast<int>(message.size())) {
    const auto cut = static_cast<std::size_t>(currentWordIndex);
    if (text)
      text->SetText(zv::utf8::Encode(message.substr(0, cut)) + alphaCodeStart +
                    zv::utf8::Encode(message.substr(cut)) + alphaCodeEnd);
    ++currentWordIndex;
    textAudio.Play();
  } else {
    isPrinting = false;
  }
}

void TextDialogue::OnClick() {
  if (isPrinting) {
    SkipPrintAnim();
  } else if (isShowing) {
    End();
  }
}

void TextDialogue::SkipPrintAnim() {
  if (!isPrinting) return;
  timer = 0.0f;
  wordTime = skipTime;
}

void TextDialogue::OnClickSkip() {
  messages.clear();
  isPrinting = false;
  CloseBox();
}

void TextDialogue::End() {
  if (!messages.empty()) messages.erase(messages.begin());
  if (!messages.empty()) {
    Show();
    return;
  }
  CloseBox();
}

void TextDialogue::CloseBox() {
  // A box that is not on screen has nothing to animate: it is closed already, and
  // whoever waits for the end must still hear of it.
  if (!tp || !node()->activeInHierarchy()) {
    Closed();
    return;
  }
  tp->PlayBack();
}

void TextDialogue::Closed() {
  isShowing = false;
  isPrinting = false;
  node()->SetActive(false);
  OnFinish.Raise();
}
