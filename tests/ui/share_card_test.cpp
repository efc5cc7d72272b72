/*
 * Saves share cards under several window shapes and checks that the picture does not depend on the
 * window, and that saving without a display fails and leaves no file. SaveAt reopens the display
 * and rebuilds the scene on each call, so one test can compare cards from different windows. The
 * files go to a temporary folder that is cleared around each test.
 */
#include "ui/share_card.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/main_scene.h"
#include "core/core_test_env.h"
#include "core/game_manager.h"
#include "engine/render/display.h"
#include "engine/render/sprite.h"
#include "engine/runtime/headless_driver.h"

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, so two missing files would compare equal;
// the test loads each picture first to rule that out.
std::vector<char> Bytes(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ShareCardTest : public coretest::CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    GameManager::isShowLogo = true;
    dir_ = fs::temp_directory_path() / ("zorvane_share_card_" + std::to_string(::getpid()));
    // The folder is cleared but not created, so Save has to cope with a folder that does not exist
    // yet.
    fs::remove_all(dir_);
  }
  void TearDown() override {
    driver_.reset();
    zv::Display::Instance().Close();
    GameManager::isShowLogo = false;
    fs::remove_all(dir_);
    CoreTest::TearDown();
  }
  // Opens a headless display of this size with the game's scene and saves the card.
  fs::path SaveAt(int width, int height, const ShareCardContent& content) {
    // The second and third call find the previous scene and display still open; the driver goes
    // first, then the display it draws to.
    driver_.reset();
    zv::Display::Instance().Close();
    zv::DisplayOptions options;
    options.headless = true;
    options.width = width;
    options.height = height;
    EXPECT_TRUE(zv::Display::Instance().Open(options));
    driver_ = std::make_unique<zv::HeadlessDriver>([](zv::Scene& s) { BuildMainScene(s); });
    driver_->Advance(1.0);
    // Named by size, such as 540x960.png, so the cards of one test lie side by side.
    const fs::path file = dir_ / (std::to_string(width) + "x" + std::to_string(height) + ".png");
    EXPECT_TRUE(ShareCard::Save(content, file.string()));
    driver_->RunFrames(2);
    EXPECT_EQ(driver_->Find("ShareCardCanvas"), nullptr) << "the card's canvas goes again";
    return file;
  }
  std::unique_ptr<zv::HeadlessDriver> driver_;
  fs::path dir_;
};

TEST_F(ShareCardTest, TheCardIsAPortraitPictureTheSameAtEveryWindowShape) {
  const ShareCardContent content{"最强大脑",
                                 {0.97f, 0.92f, 0.52f, 0.0f, 0.39f},
                                 {true, true, true, false, true},
                                 "2027-01-02"};
  const fs::path portrait = SaveAt(540, 960, content);
  const fs::path wide = SaveAt(1600, 900, content);
  const fs::path small = SaveAt(400, 300, content);
  for (const fs::path& p : {portrait, wide, small}) {
    auto picture = zv::Sprite::LoadFile(p.string());
    ASSERT_TRUE(picture) << p;
    EXPECT_EQ(picture->width(), ShareCard::kWidth);
    EXPECT_EQ(picture->height(), ShareCard::kHeight);
  }
  // Whole files are compared, not just sizes, so a single differing pixel fails.
  EXPECT_EQ(Bytes(portrait), Bytes(wide)) << "drawn one pixel a unit, whatever the window";
  EXPECT_EQ(Bytes(portrait), Bytes(small)) << "pieced together from a small window too";
}

TEST_F(ShareCardTest, WithoutADisplayNothingIsWritten) {
  const fs::path file = dir_ / "card.png";
  // No SaveAt here: TearDown closes the display after each test, so none is open now.
  EXPECT_FALSE(ShareCard::Save({"普普通通", {}, {}, "2027-01-02"}, file.string()));
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
