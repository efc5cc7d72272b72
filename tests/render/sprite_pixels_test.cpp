// A sprite read from a file holds its pixels once: decoded on first draw, then only in its
// texture, and read from the file again when asked for.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "render/render_fixture.h"
#include "support/scratch_folder.h"

namespace zv::test {
namespace {

namespace fs = std::filesystem;

class SpritePixelsTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    folder = scratch_.path();
    // A real PNG of the whole output: a capture of a red panel.
    Canvas* canvas = MakeCanvas();
    MakeImage(canvas->node(), "Panel", {0, 0}, {300, 200}, Color(0.9f, 0.2f, 0.1f, 1));
    ASSERT_TRUE(Display::Instance().Capture(png().string()));
  }
  void TearDown() override { RenderTest::TearDown(); }
  fs::path png() const { return folder / "shot.png"; }
  zv::test::ScratchFolder scratch_{"sprite-pixels"};
  fs::path folder;
};

TEST_F(SpritePixelsTest, ATextureOnTheCpuTargetIsTheOnlyCopyOfAFilesPixels) {
  auto file = Sprite::LoadFile(png().string());
  ASSERT_TRUE(file);
  EXPECT_EQ(file->width(), 540);
  EXPECT_FALSE(file->holdsPixels());  // not decoded before it is drawn or read
  const std::vector<std::uint8_t> decoded = file->rgba();
  ASSERT_EQ(decoded.size(), 540u * 960u * 4u);
  const std::uint8_t made[] = {10, 20, 30, 255};
  auto inMemory = Sprite::FromRgba(1, 1, made);
  ASSERT_TRUE(file->texture());
  ASSERT_TRUE(inMemory->texture());
  EXPECT_EQ(file->texture()->get(), nullptr);  // no SDL texture beside the CPU pixels
  EXPECT_TRUE(file->texture()->pixels());
  EXPECT_FALSE(file->holdsPixels());
  EXPECT_TRUE(inMemory->holdsPixels());  // nothing to read them from again
  EXPECT_EQ(file->rgba(), decoded);
}

TEST_F(SpritePixelsTest, ADamagedFileIsLoggedOnceAndDrawsNothing) {
  std::ifstream in(png(), std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  const fs::path damaged = folder / "damaged.png";
  // The header survives, the pixel data is cut short.
  std::ofstream(damaged, std::ios::binary).write(bytes.data(), 64);
  std::vector<std::string> errors;
  auto id = Log::MessageReceived().Add([&](const std::string& m, const std::string&, LogType t) {
    if (t == LogType::Error) errors.push_back(m);
  });
  auto sprite = Sprite::LoadFile(damaged.string());
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->width(), 540);
  Image* img = MakeImage(scene().root()->children().front().get(), "Damaged", {0, 0}, {100, 100},
                         Color::White());
  img->SetSprite(sprite);
  Frame();
  Frame();
  EXPECT_EQ(sprite->texture(), nullptr);
  EXPECT_TRUE(sprite->rgba().empty());
  Log::MessageReceived().Remove(id);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("damaged.png"), std::string::npos);
}

}  // namespace
}  // namespace zv::test
