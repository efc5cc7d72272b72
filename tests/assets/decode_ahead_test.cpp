// Pictures are decoded on the decode worker as soon as a screen loads them, so its first
// frame finds them ready, and a screen built again finds them decoded.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/assets/decode_worker.h"
#include "engine/render/sprite.h"
#include "render/render_fixture.h"

namespace zv::test {
namespace {

class DecodeAheadTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    AssetStore::Release();
    // The worker decodes from the first frame drawn on.
    Frame();
  }
  void TearDown() override {
    sprites.clear();
    AssetStore::Release();
    RenderTest::TearDown();
  }
  std::vector<SpritePtr> sprites;

  // A screen as the layouts build one: a canvas and images of shipped pictures, shown once
  // its pictures are ready, as a window shows it.
  Node* BuildScreen() {
    Canvas* canvas = MakeCanvas("Screen");
    const char* pictures[] = {"art/screens/logo", "art/screens/guide"};
    for (int i = 0; i < 2; ++i) {
      Image* image = MakeImage(canvas->node(), pictures[i], {0.0f, i * 400.0f - 200.0f}, {300, 300},
                               Color::White());
      image->SetSprite(AssetStore::Load<Sprite>(pictures[i]));
      EXPECT_TRUE(image->sprite()) << pictures[i];
      sprites.push_back(image->sprite());
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (const SpritePtr& s : sprites)
      while (s && !s->ready() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::yield();
    return canvas->node();
  }
};

TEST_F(DecodeAheadTest, AScreenBuiltAndShownTwiceDecodesEachFileOnceAndOnlyOnTheWorker) {
  ASSERT_FALSE(DecodeWorker::OnWorker());
  const std::uint64_t ahead = Sprite::decodesAhead(), inPlace = Sprite::decodesInPlace();
  for (int round = 0; round < 2; ++round) {
    Node* screen = BuildScreen();
    Pixels shown = Frame();
    // Both pictures are on the frame: their boxes (300 design units, 1080 to the width,
    // 200 above and below the centre) are not all the black clear colour.
    const float scale = shown.width / 1080.0f;
    for (float centre : {-200.0f, 200.0f}) {
      int drawn = 0;
      const int cy = static_cast<int>(shown.height / 2 + centre * scale);
      for (int y = cy - 70; y < cy + 70; ++y)
        for (int x = shown.width / 2 - 70; x < shown.width / 2 + 70; ++x)
          drawn += !Near(shown.At(x, y), Color::Black());
      EXPECT_GT(drawn, 0) << "round " << round << ", the picture at " << centre;
    }
    scene().DestroyImmediate(screen);
  }
  EXPECT_EQ(Sprite::decodesAhead() - ahead, 2u);
  EXPECT_EQ(Sprite::decodesInPlace() - inPlace, 0u);
}

}  // namespace
}  // namespace zv::test
