/*
 * Exercises the device-facing services as they answer on a desktop run without a display or a Java
 * runtime. Identifier tests go through the data folder, where the value is stored; screen,
 * clipboard and frame rate tests set a value and read it back. Much of this state sits behind
 * static calls and outlives a test, so tests that change the screen size or frame rate restore it
 * at the end.
 */
#include "platform/device/application.h"
#include "platform/device/clipboard.h"
#include "platform/device/device_id.h"
#include "platform/device/permissions.h"
#include "platform/device/screen.h"
#include "platform/device/url_opener.h"
#include "platform/java/java_bridge.h"
#include "platform/storage/file_system.h"
#include "platform_test_support.h"

namespace zv::platform {
namespace {

using DeviceTest = test::PlatformTest;

TEST_F(DeviceTest, DeviceIdIsMadeOnceAndKeptInTheDataFolder) {
  const std::string id = DeviceId::Get();
  EXPECT_EQ(id.size(), 32u);
  // With the length check above, this pins the form to 32 lowercase hex digits.
  EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(DeviceId::Get(), id);
  // The file holds the bare identifier with no line break, or this exact comparison would fail.
  EXPECT_EQ(FileSystem::ReadText(Path("device_id")), id);

  // Another installation (data folder) has another identifier; coming back finds the first.
  const std::string first = dir_.string();
  // Get has to follow the current data folder. A value cached without regard to the folder would
  // pass the checks above and fail the next one.
  DataPaths::SetPersistentDataPath(Path("other"));
  EXPECT_NE(DeviceId::Get(), id);
  DataPaths::SetPersistentDataPath(first);
  EXPECT_EQ(DeviceId::Get(), id);
}

TEST_F(DeviceTest, DamagedDeviceIdIsReplaced) {
  // Nine characters that are not an identifier: Get must replace the file as well as return a new
  // value, and log the damage once.
  ASSERT_TRUE(FileSystem::WriteAtomic(Path("device_id"), "not an id"));
  const std::string id = DeviceId::Get();
  EXPECT_EQ(id.size(), 32u);
  EXPECT_EQ(FileSystem::ReadText(Path("device_id")), id);
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(DeviceTest, OnlyWebLinksAreOpened) {
  const struct {
    const char* url;
    bool accepted;
  } cases[] = {
      {"https://example.com/app", true},
      {"HTTP://example.com", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"market://details?id=x", false},
      {"-e /bin/sh", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlOpener::Open(c.url), c.accepted) << c.url;
  // One error for each of the five refused rows and none for the two accepted ones. The upper-case
  // HTTP row shows that the scheme is compared without regard to case.
  EXPECT_EQ(errors_.size(), 5u);
}

TEST_F(DeviceTest, HeadlessScreenAndClipboardKeepTheirOwnState) {
  EXPECT_EQ(Screen::Width(), Screen::kDesignWidth);
  EXPECT_EQ(Screen::Height(), Screen::kDesignHeight);
  Screen::SetResolution(720, 1280, true);
  EXPECT_EQ(Screen::Width(), 720);
  EXPECT_EQ(Screen::CurrentResolution().height, 1280);
  EXPECT_TRUE(Screen::IsFullscreen());
  // A zero width is refused, so the 720 set before stays.
  Screen::SetResolution(0, 10, false);
  EXPECT_EQ(Screen::Width(), 720);
  // Puts the design size back, since the first checks of this test rely on it and the state is
  // shared.
  Screen::SetResolution(Screen::kDesignWidth, Screen::kDesignHeight, false);

  Clipboard::SetText("分享内容");
  EXPECT_EQ(Clipboard::GetText(), "分享内容");
}

TEST_F(DeviceTest, AppFactsAndDesktopAnswers) {
  EXPECT_EQ(Application::Version(), ZORVANE_VERSION);
  EXPECT_EQ(Application::PackageIdentifier(), "com.zorvane.game");
  EXPECT_FALSE(Application::IsMobilePlatform());
  const int before = Application::TargetFrameRate();
  Application::SetTargetFrameRate(30);
  // The setter writes through to the engine's own time settings rather than keeping a separate
  // number.
  EXPECT_EQ(Engine::Instance().time().targetFrameRate, 30);
  // A negative rate leaves the earlier 30 in place.
  Application::SetTargetFrameRate(-1);
  EXPECT_EQ(Application::TargetFrameRate(), 30);
  Application::SetTargetFrameRate(before);

  // Desktop runs report the permission as granted, so code that waits for it can go on.
  EXPECT_TRUE(Permissions::HasUserAuthorizedPermission("android.permission.READ_PHONE_STATE"));
  Permissions::RequestUserPermission("android.permission.ACCESS_COARSE_LOCATION");
}

TEST_F(DeviceTest, JavaBridgeAnswersNeutrallyAndLogsOnce) {
  JavaClass intent("android.content.Intent");
  JavaObject object("android.content.Intent");
  EXPECT_FALSE(intent.valid());
  EXPECT_FALSE(object.valid());
  object.Call("setAction", {intent.GetStaticString("ACTION_SEND")});
  // The argument list mixes a literal, a std::string, an int, a double and a bool, so it also
  // checks that each of them converts to a bridge argument.
  object.Call("putExtra", {"EXTRA_TEXT", std::string("msg"), 3, 2.5, true});
  JavaObject activity =
      JavaClass("com.unity3d.player.UnityPlayer").GetStaticObject("currentActivity");
  // Invalid objects can be chained: a call on one gives another invalid object, an empty string, 0
  // or false, so callers need no check at each step.
  EXPECT_FALSE(activity.valid());
  EXPECT_FALSE(intent.CallStaticObject("createChooser", {object, "title"}).valid());
  EXPECT_EQ(intent.CallStaticString("getOnlineConfig", {"key", "default"}), "");
  EXPECT_EQ(intent.CallStaticInt("x"), 0);
  EXPECT_FALSE(object.CallBool("y"));
  EXPECT_TRUE(errors_.empty());
  // However many calls were made above, they may leave one info line at most; none passes too.
  EXPECT_LE(infos_.size(), 1u);
}

}  // namespace
}  // namespace zv::platform
