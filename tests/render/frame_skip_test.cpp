// A frame that looks like the last one drawn is neither drawn nor presented again; any
// change that shows is.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/ui/text.h"
#include "render/render_fixture.h"

namespace zv::test {
namespace {

class FrameSkipTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    Canvas* canvas = MakeCanvas();
    panel = MakeImage(canvas->node(), "Panel", {0, 0}, {400, 300}, Color(0.2f, 0.4f, 0.8f, 1));
    panel->SetShape(Shape::RoundedRect);
    panel->SetCornerRadius(24);
    Node* label = canvas->node()->CreateRectChild("Label");
    label->SetSizeDelta({600, 80});
    text = label->AddComponent<Text>();
    text->SetFontSize(40);
    text->SetText("超越50%人类");
  }
  // One frame of the game loop: logic, then drawing.
  std::uint64_t StepAndRender() {
    Step();
    Display::Instance().Render();
    return Display::Instance().renderedFrames();
  }

 public:
  Image* panel = nullptr;
  Text* text = nullptr;
};

TEST_F(FrameSkipTest, AnUnchangedFrameIsNotDrawnAgainAndTheOutputStays) {
  const std::uint64_t drawn = StepAndRender();
  Pixels before = Frame();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(StepAndRender(), drawn);
  Pixels after = Frame();
  EXPECT_EQ(Display::Instance().renderedFrames(), drawn);
  EXPECT_EQ(after.rgba, before.rgba);
  Display::Instance().Invalidate();
  EXPECT_EQ(StepAndRender(), drawn + 1);
}

TEST_F(FrameSkipTest, AnyVisibleChangeIsDrawnOnce) {
  using Change = std::function<void(FrameSkipTest&)>;
  struct Case {
    const char* name;
    Change change;
    bool partial;  // only the changed area is drawn again
  };
  const Change colour = [](FrameSkipTest& t) { t.panel->SetColor(Color(0.9f, 0.1f, 0.1f, 1)); };
  const Change position = [](FrameSkipTest& t) { t.panel->node()->SetAnchoredPosition({30, -12}); };
  const Change text = [](FrameSkipTest& t) { t.text->SetText("超越51%人类"); };
  const Change hidden = [](FrameSkipTest& t) { t.text->node()->SetActive(false); };
  const Change windowSize = [](FrameSkipTest&) { Display::Instance().Resize(600, 960); };
  const std::vector<Case> cases = {{"colour", colour, true},
                                   {"position", position, true},
                                   {"text", text, true},
                                   {"hidden", hidden, true},
                                   {"window size", windowSize, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::uint64_t drawn = StepAndRender();
    EXPECT_EQ(StepAndRender(), drawn);
    c.change(*this);
    Pixels changed = Frame();
    EXPECT_EQ(Display::Instance().renderedFrames(), drawn + 1);
    const PixelRect area = Display::Instance().renderer()->changedArea();
    const int outputArea = Display::Instance().pixelWidth() * Display::Instance().pixelHeight();
    EXPECT_GT(area.w * area.h, 0);
    if (c.partial)
      EXPECT_LT(area.w * area.h, outputArea / 2);
    else
      EXPECT_EQ(area.w * area.h, outputArea);
    EXPECT_EQ(StepAndRender(), drawn + 1);
    // What the partial and the skipped frames leave is what a fresh drawing makes.
    Display::Instance().Invalidate();
    Pixels fresh = Frame();
    EXPECT_EQ(fresh.rgba, changed.rgba);
  }
}

TEST_F(FrameSkipTest, AShapeNoFrameShowsIsLetGo) {
  panel->SetCornerRadius(180);
  StepAndRender();
  const std::size_t shown = Texture::live();
  const std::size_t shownBytes = Texture::liveBytes();
  panel->node()->SetActive(false);
  StepAndRender();
  EXPECT_EQ(Texture::live(), shown - 1);
  // Its corner texture: 2 * 75 + 2 pixels square (the radius fits the 300-unit side, at
  // this output's half scale).
  EXPECT_EQ(Texture::liveBytes(), shownBytes - 152u * 152u * 4u);
  panel->node()->SetActive(true);
  StepAndRender();
  EXPECT_EQ(Texture::live(), shown);
}

}  // namespace
}  // namespace zv::test
