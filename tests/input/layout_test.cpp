/*
 * Lays out plain child nodes in a panel and compares the resulting rectangles with numbers worked
 * out by hand. The fixture builds a canvas and a panel, AddChildren fills the panel, and the
 * layout then runs through a direct Rebuild() or, for the fitter, at the end of a frame.
 * FromTopLeft measures a child from the panel's top-left corner, so the expected values read as
 * padding plus cells plus spacing.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/runtime/engine.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/vertical_layout_group.h"

namespace zv {
namespace {

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Instance().Reset();
    canvas = Engine::Instance().scene().root()->CreateRectChild("canvas");
    canvas->SetPivot({0, 0});
    canvas->SetSizeDelta({1080, 1920});
    panel = canvas->CreateRectChild("panel");
  }
  void AddChildren(int n, Vec2 size) {
    for (int i = 0; i < n; ++i) panel->CreateRectChild(fmt::format("c{}", i))->SetSizeDelta(size);
  }
  // Child's rectangle relative to the panel's top-left corner, y growing downwards.
  Rect FromTopLeft(int i) const {
    Node* c = panel->child(static_cast<std::size_t>(i));
    Rect pr = panel->rect();
    // Indices 1 and 3 are the upper-left and lower-right corners. Subtracting the panel's own
    // rectangle takes its pivot out of the result: with pivot (0.5, 1) and width 200, pr.x is
    // -100, and a child at local x -100 comes out at 0.
    auto corners = c->WorldCorners();
    Vec2 tl = panel->InverseTransformPoint(corners[1]);
    Vec2 br = panel->InverseTransformPoint(corners[3]);
    return {tl.x - pr.x, (pr.y + pr.height) - tl.y, br.x - tl.x, tl.y - br.y};
  }
  void Frame() { Engine::Instance().Frame(1.0 / 60.0); }
  Node* canvas = nullptr;
  Node* panel = nullptr;
};

struct GridCase {
  Vec2 panelSize;
  int expectedColumns;
  Rect lastCell;  // of 5 children, 100x50 cells, spacing 10, padding 20 left / 30 top
};

class GridLayoutSizes : public LayoutTest, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayoutSizes, FlexibleColumnsFollowTheWidth) {
  const GridCase& c = GetParam();
  panel->SetSizeDelta(c.panelSize);
  auto* grid = panel->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 50};
  grid->spacing = {10, 10};
  grid->padding = {20, 0, 30, 0};
  AddChildren(5, {7, 7});
  grid->Rebuild();
  EXPECT_EQ(grid->ColumnCount(), c.expectedColumns);
  // Index 4 is the fifth child. In three columns it is row 1, column 1: x 20 + 110 = 130, y 30 +
  // 60 = 90. In two it opens row 2: y 30 + 2 * 60 = 150.
  Rect r = FromTopLeft(4);
  EXPECT_NEAR(r.x, c.lastCell.x, 1e-3);
  EXPECT_NEAR(r.y, c.lastCell.y, 1e-3);
  EXPECT_NEAR(r.width, 100, 1e-3);
  EXPECT_NEAR(r.height, 50, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(TwoWidths, GridLayoutSizes,
                         ::testing::Values(
                             // 20 + 3*100 + 2*10 = 340 fits in 350: three columns.
                             GridCase{{350, 400}, 3, {20 + 110, 30 + 60, 100, 50}},
                             // Only two fit in 300: the fifth cell starts row three.
                             GridCase{{300, 400}, 2, {20, 30 + 120, 100, 50}}));

TEST_F(LayoutTest, GridFixedColumnsAndCenteredAlignment) {
  panel->SetSizeDelta({500, 500});
  auto* grid = panel->AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 100};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->childAlignment = ChildAlignment::MiddleCenter;
  AddChildren(3, {1, 1});
  grid->Rebuild();
  // Three children in two columns need a second row for the last one, which starts 150 + 100 = 250
  // from the top.
  EXPECT_EQ(grid->RowCount(), 2);
  // 200x200 block centred in 500x500.
  EXPECT_NEAR(FromTopLeft(0).x, 150, 1e-3);
  EXPECT_NEAR(FromTopLeft(0).y, 150, 1e-3);
  EXPECT_NEAR(FromTopLeft(2).y, 250, 1e-3);
}

struct VerticalCase {
  Vec2 panelSize;
  bool control;
  float expectedWidth;
  float expectedHeight;
  float secondTop;
};

class VerticalLayoutSizes : public LayoutTest,
                            public ::testing::WithParamInterface<VerticalCase> {};

TEST_P(VerticalLayoutSizes, StacksFromTheTop) {
  const VerticalCase& c = GetParam();
  panel->SetSizeDelta(c.panelSize);
  auto* v = panel->AddComponent<VerticalLayoutGroup>();
  v->padding = {10, 10, 5, 5};
  v->spacing = 20;
  // Without control the children keep 80 x 40. With it they share what is left after 10 of padding
  // and two gaps of 20; in the 200 high panel that is 150 / 3 = 50 each.
  v->childControlWidth = c.control;
  v->childControlHeight = c.control;
  AddChildren(3, {80, 40});
  v->Rebuild();
  Rect second = FromTopLeft(1);
  EXPECT_NEAR(second.width, c.expectedWidth, 1e-3);
  EXPECT_NEAR(second.height, c.expectedHeight, 1e-3);
  EXPECT_NEAR(second.y, c.secondTop, 1e-3);
  EXPECT_NEAR(second.x, 10, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(
    TwoSizes, VerticalLayoutSizes,
    ::testing::Values(VerticalCase{{300, 400}, false, 80, 40, 5 + 40 + 20},
                      // Controlled: width fills 300 - 20; height (390 - 40) / 3 each.
                      VerticalCase{{300, 400}, true, 280, 350.0f / 3, 5 + 350.0f / 3 + 20},
                      VerticalCase{{600, 200}, true, 580, 150.0f / 3, 5 + 150.0f / 3 + 20}));

TEST_F(LayoutTest, HorizontalAlignsRightAndCentresVertically) {
  panel->SetSizeDelta({400, 100});
  auto* h = panel->AddComponent<HorizontalLayoutGroup>();
  h->spacing = 10;
  h->childAlignment = ChildAlignment::MiddleRight;
  AddChildren(2, {50, 20});
  h->Rebuild();
  // The row is 50 + 10 + 50 = 110 wide, so it starts at 400 - 110 = 290 and the second child at
  // 350. Above it (100 - 20) / 2 = 40 is left.
  EXPECT_NEAR(FromTopLeft(1).x, 350, 1e-3);
  EXPECT_NEAR(FromTopLeft(0).x, 290, 1e-3);
  EXPECT_NEAR(FromTopLeft(0).y, 40, 1e-3);
}

TEST_F(LayoutTest, FitterGrowsContentAndEndOfFrameRebuildsOnChange) {
  panel->SetPivot({0.5f, 1});
  panel->SetSizeDelta({200, 10});
  auto* v = panel->AddComponent<VerticalLayoutGroup>();
  v->spacing = 10;
  auto* fit = panel->AddComponent<ContentSizeFitter>();
  fit->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  AddChildren(2, {50, 30});
  Frame();
  EXPECT_NEAR(panel->size().y, 70, 1e-3);
  // A child added later, and one hidden, are picked up at the end of the next frame.
  panel->CreateRectChild("late")->SetSizeDelta({50, 30});
  panel->child(0)->SetActive(false);
  Frame();
  EXPECT_NEAR(panel->size().y, 70, 1e-3);
  // Two visible children make 30 + 10 + 30 = 70, the same height as before the change, so the late
  // child's place at 40 is what shows that the hidden one gave up its slot.
  EXPECT_NEAR(FromTopLeft(2).y, 40, 1e-3);
  panel->child(0)->SetActive(true);
  Frame();
  EXPECT_NEAR(panel->size().y, 110, 1e-3);
}

}  // namespace
}  // namespace zv
