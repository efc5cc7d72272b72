/*
 * Shares a text by whichever way the device offers: an Android chooser, a browser's share sheet,
 * or the clipboard with a saved picture. ShareNative starts a routine that picks the way, hands
 * the text over and then keeps isProcessing up for a short while to swallow repeated presses. The
 * sheet and desktop ways both get their picture from SaveShareCard, which uses up cardContent.
 */
#include "ui/native_share_android.h"

#include "core/game_manager.h"
#include "engine/core/log.h"
#include "engine/render/display.h"
#include "platform/device/clipboard.h"
#include "platform/device/saved_file.h"
#include "platform/device/share_sheet.h"
#include "platform/java/java_bridge.h"
#include "platform/storage/data_paths.h"

namespace {
constexpr const char* kIntentClass = "android.content.Intent";
// The engine's Android activity (SDL's) and its static field holding the running one.
constexpr const char* kPlayerClass = "org.libsdl.app.SDLActivity";
constexpr const char* kPlayerActivityField = "mSingleton";
}  // namespace

NativeShareAndroid& NativeShareAndroid::instance() {
  if (!_nativeShareAndroid) _nativeShareAndroid = std::make_unique<NativeShareAndroid>();
  return *_nativeShareAndroid;
}

// Makes the same two tests as TakeScreenshot, so a change to one belongs in the other as well.
bool NativeShareAndroid::HasShareSheet() {
  return zv::platform::JavaClass(kIntentClass).valid() || zv::platform::ShareSheet::TakesFiles();
}

std::string NativeShareAndroid::ShareCardPath() {
  return zv::platform::DataPaths::PersistentDataPath() + "/" + kShareCardFile;
}

bool NativeShareAndroid::ShareNative(const std::string& msg, const std::string& msgTitle) {
  if (isProcessing) return false;
  // The bridge is no scene component, so the game manager hosts the routine; without one
  // it runs on its own until it ends.
  zv::StartRoutine(GameManager::instance.get(), TakeScreenshot(msg, msgTitle));
  return true;
}

// The strings are taken by value because the routine outlives the call that started it; references
// could dangle once it has been suspended.
zv::Routine NativeShareAndroid::TakeScreenshot(std::string msg, std::string msgTitle) {
  isProcessing = true;
  if (zv::platform::JavaClass(kIntentClass).valid())
    ShareOnDevice(msg, msgTitle);
  else if (zv::platform::ShareSheet::TakesFiles())
    ShareOnSheet(msg, msgTitle);
  else
    ShareOnDesktop(msg);
  // The handover is finished by now; the wait only keeps isProcessing up, so a second press within
  // half a second is refused by ShareNative.
  co_await zv::WaitSeconds(kProcessingSeconds);
  isProcessing = false;
}

// Sends text only: no card is drawn, and a cardContent set beforehand stays in place.
void NativeShareAndroid::ShareOnDevice(const std::string& msg, const std::string& msgTitle) {
  using zv::platform::JavaArgs;
  const zv::platform::JavaClass intentClass(kIntentClass);
  const zv::platform::JavaObject intent(kIntentClass);
  intent.CallObject("setAction", JavaArgs{intentClass.GetStaticString("ACTION_SEND")});
  intent.CallObject("putExtra", JavaArgs{intentClass.GetStaticString("EXTRA_TEXT"), msg});
  intent.CallObject("setType", JavaArgs{"text/plain"});
  // An activity is needed to start the chooser from, and the engine's running one is reached
  // through its static field.
  const zv::platform::JavaObject activity =
      zv::platform::JavaClass(kPlayerClass).GetStaticObject(kPlayerActivityField);
  const zv::platform::JavaObject chooser =
      intentClass.CallStaticObject("createChooser", JavaArgs{intent, msgTitle});
  activity.Call("startActivity", JavaArgs{chooser});
}

void NativeShareAndroid::ShareOnSheet(const std::string& msg, const std::string& msgTitle) {
  // When the card could not be saved the path is "", and the text is still handed to the sheet.
  zv::platform::ShareSheet::Share(msg, msgTitle, SaveShareCard());
}

void NativeShareAndroid::ShareOnDesktop(const std::string& msg) {
  zv::platform::Clipboard::SetText(msg);
  // Cleared first, so a failed save leaves "" and not the name of an earlier card.
  lastShareCard_.clear();
  const std::string card = SaveShareCard();
  if (!card.empty()) lastShareCard_ = zv::platform::SavedFile::Offer(card);
}

std::string NativeShareAndroid::SaveShareCard() {
  zv::Display& display = zv::Display::Instance();
  const std::string card = ShareCardPath();
  // Leaves before cardContent is taken, so the content is still there for the next share.
  if (!display.isOpen()) {
    zv::Log::Error("没有画面，分享卡片无法保存");
    return "";
  }
  std::optional<ShareCardContent> content = std::move(cardContent);
  // A moved-from optional still counts as holding a value, so it has to be reset by hand. This
  // happens before the save, so even a failed save uses the content up and the next share without
  // new content captures the screen.
  cardContent.reset();
  if (!(content ? ShareCard::Save(*content, card) : display.Capture(card))) {
    zv::Log::Errorf("分享卡片保存失败：{}", card);
    return "";
  }
  return card;
}
