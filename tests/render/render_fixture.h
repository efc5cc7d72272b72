#pragma once

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/display.h"
#include "engine/render/pixels.h"
#include "engine/runtime/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"

namespace zv::test {

// A fresh scene on a headless display of the given pixel size.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(540, 960); }
  void TearDown() override {
    Engine::Instance().Reset();
    // The display outlives the test: put back what a test may have changed.
    Display::Instance().SetClearColor(Color::Black());
    Display::Instance().Close();
  }

  void Open(int w, int h) {
    Engine::Instance().Reset();
    DisplayOptions o;
    o.headless = true;
    o.width = w;
    o.height = h;
    ASSERT_TRUE(Display::Instance().Open(o)) << Display::Instance().lastError();
  }

  Scene& scene() { return Engine::Instance().scene(); }
  void Step() { Engine::Instance().Frame(1.0 / 60.0); }

  Canvas* MakeCanvas(const char* name = "Canvas") {
    Node* n = scene().root()->CreateRectChild(name);
    return n->AddComponent<Canvas>();
  }

  // A coloured rectangle of the given design size centred at pos (relative to the
  // parent's centre).
  static Image* MakeImage(Node* parent, const char* name, Vec2 pos, Vec2 size, Color c) {
    Node* n = parent->CreateRectChild(name);
    n->SetAnchoredPosition(pos);
    n->SetSizeDelta(size);
    auto* img = n->AddComponent<Image>();
    img->SetColor(c);
    return img;
  }

  Pixels Frame() {
    Pixels px;
    EXPECT_TRUE(Display::Instance().ReadPixels(px));
    return px;
  }
};

inline bool Near(const Color& a, const Color& b, float tol = 0.03f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

}  // namespace zv::test
