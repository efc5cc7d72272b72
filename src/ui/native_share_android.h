#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/routine/routine.h"
#include "ui/share_card.h"

// Hands a text to the system's share sheet. On Android that is the chooser of a
// text/plain send intent built through the Java bridge; in a browser that can share files
// (phones) it is the browser's sheet, with the share card. A desktop has no share sheet,
// so there the text goes to the clipboard and a share card is saved beside the screenshot
// (a browser downloads it), for the player to post from their own apps.
class NativeShareAndroid {
 public:
  // How long a request counts as being handed over; presses meanwhile are ignored.
  static constexpr double kProcessingSeconds = 0.5;
  static constexpr const char* kShareCardFile = "share_card.png";

  static NativeShareAndroid& instance();
  // True where the system offers a share sheet (Android, a browser that shares files);
  // false on a desktop.
  static bool HasShareSheet();

  bool isProcessing = false;
  // What the next desktop share draws on its card; without it the card is the screen.
  std::optional<ShareCardContent> cardContent;

  // False when a request is still being handed over (nothing happens then).
  bool ShareNative(const std::string& msg, const std::string& msgTitle);
  zv::Routine TakeScreenshot(std::string msg, std::string msgTitle);

  // Where the desktop share card goes: the persistent data folder.
  static std::string ShareCardPath();
  // Where the player finds the card of the last desktop share (its path; in a browser
  // the name it was downloaded as), or "" when none could be written.
  const std::string& lastShareCard() const { return lastShareCard_; }

 private:
  void ShareOnDevice(const std::string& msg, const std::string& msgTitle);
  void ShareOnSheet(const std::string& msg, const std::string& msgTitle);
  void ShareOnDesktop(const std::string& msg);
  // Draws the card (cardContent, or the screen without it) into ShareCardPath(); its path,
  // or "" (logged) when it could not be written.
  std::string SaveShareCard();

  static inline std::unique_ptr<NativeShareAndroid> _nativeShareAndroid;
  std::string lastShareCard_;
};
