#include "ui/text_dialogue.h"

#include "engine/ui/text.h"

void TextDialogue::Show(std::string message) {
  messages.push_back(std::move(message));
  Show();
}

void TextDialogue::Show() {
  isShowing = true;
  if (messages.empty()) {
    End();
    return;
  }
  node()->SetActive(true);
  if (text) text->SetText(messages.front());
}

void TextDialogue::OnClick() {
  if (isShowing) End();
}

void TextDialogue::OnClickSkip() {
  messages.clear();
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
  isShowing = false;
  node()->SetActive(false);
  OnFinish.Raise();
}
