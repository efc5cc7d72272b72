#include "engine/ui/edge_fill.h"

#include <gtest/gtest.h>

#include <vector>

#include "render/render_fixture.h"

namespace zv::test {
namespace {

struct StripCase {
  const char* name;
  Rect node;
  Rect column;
  Vec2 output;
  std::vector<Rect> strips;
};

void ExpectSameRect(const Rect& a, const Rect& b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.width, b.width, 1e-3f);
  EXPECT_NEAR(a.height, b.height, 1e-3f);
}

class EdgeFillStripsTest : public ::testing::TestWithParam<StripCase> {};

TEST_P(EdgeFillStripsTest, FillsOnlyTheSidesTheNodeReachesOutToTheOutputEdge) {
  const StripCase& c = GetParam();
  const EdgeFill::Strips s = EdgeFill::SideStrips(c.node, c.column, c.output);
  ASSERT_EQ(s.count, static_cast<int>(c.strips.size()));
  for (int i = 0; i < s.count; ++i) {
    SCOPED_TRACE(i);
    ExpectSameRect(s.parts[i], c.strips[static_cast<std::size_t>(i)]);
  }
}

// A 1600 x 900 output holds a 506-pixel column at x 547; a 540 x 1200 one a column that
// fills its width but not its height.
const Rect kWideColumn{547.0f, 0.0f, 506.0f, 900.0f};
INSTANTIATE_TEST_SUITE_P(
    Cases, EdgeFillStripsTest,
    ::testing::Values(StripCase{"PageInAWideWindow",
                                kWideColumn,
                                kWideColumn,
                                {1600.0f, 900.0f},
                                {{0.0f, 0.0f, 547.0f, 900.0f}, {1053.0f, 0.0f, 547.0f, 900.0f}}},
                      StripCase{"PageInATallWindow",
                                {0.0f, 100.0f, 540.0f, 1000.0f},
                                {0.0f, 100.0f, 540.0f, 1000.0f},
                                {540.0f, 1200.0f},
                                {{0.0f, 0.0f, 540.0f, 100.0f}, {0.0f, 1100.0f, 540.0f, 100.0f}}},
                      StripCase{"PageFillingTheWindow",
                                {0.0f, 0.0f, 540.0f, 960.0f},
                                {0.0f, 0.0f, 540.0f, 960.0f},
                                {540.0f, 960.0f},
                                {}},
                      // A page that slides in from the right reaches only the right edge so far.
                      StripCase{"PageHalfSlidIn",
                                {800.0f, 0.0f, 506.0f, 900.0f},
                                kWideColumn,
                                {1600.0f, 900.0f},
                                {{1306.0f, 0.0f, 294.0f, 900.0f}}},
                      StripCase{"CardInsideThePage",
                                {600.0f, 200.0f, 400.0f, 300.0f},
                                kWideColumn,
                                {1600.0f, 900.0f},
                                {}},
                      // A column scaled a hair past the output still counts as reaching its edges.
                      StripCase{"PageAHairWiderThanTheColumnBox",
                                {546.8f, -0.4f, 506.3f, 900.8f},
                                kWideColumn,
                                {1600.0f, 900.0f},
                                {{0.0f, -0.4f, 546.8f, 900.8f}, {1053.1f, -0.4f, 546.9f, 900.8f}}}),
    [](const auto& info) { return std::string(info.param.name); });

// A 1080 x 1920 page column fitted to the height of a wide output, as the UI root is.
class EdgeFillRenderTest : public RenderTest {
 protected:
  void SetUp() override { Open(1600, 900); }

  Node* Column() {
    Canvas* canvas = MakeCanvas();
    Node* column = canvas->node()->CreateRectChild("Column");
    column->SetSizeDelta({1080.0f, 1920.0f});
    column->SetLocalScale(canvas->designSize().y / 1920.0f);
    return column;
  }
  static Image* Backdrop(Node* parent, const char* name, Color c) {
    Node* n = parent->CreateRectChild(name);
    n->SetFillParent();
    auto* image = n->AddComponent<Image>();
    image->SetColor(c);
    n->AddComponent<EdgeFill>();
    return image;
  }
};

TEST_F(EdgeFillRenderTest, ABackdropAndADimOverItCoverTheSidesAsTheyCoverThePage) {
  const Color paper = Color::FromHex(0xF7F4EA);
  Node* column = Column();
  Node* page = Backdrop(column, "Page", paper)->node();
  Pixels px = Frame();
  for (int x : {2, 300, 546, 1054, 1597}) EXPECT_TRUE(Near(px.At(x, 450), paper, 0.01f)) << x;

  // A translucent dim is blended once everywhere: no darker seam where the sides meet it.
  Backdrop(page, "Dim", Color(0.0f, 0.0f, 0.0f, 0.5f));
  px = Frame();
  const Color inside = px.At(800, 450);
  EXPECT_TRUE(Near(inside, Color::Lerp(paper, Color::Black(), 0.5f), 0.02f));
  for (int x : {2, 546, 547, 548, 1052, 1053, 1054, 1597})
    for (int y : {0, 450, 899}) EXPECT_TRUE(Near(px.At(x, y), inside, 0.01f)) << x << "," << y;
}

TEST_F(EdgeFillRenderTest, FollowsTheImageAndLeavesTheSidesAloneWhenItIsOff) {
  Node* column = Column();
  Image* page = Backdrop(column, "Page", Color::FromHex(0x2B2D42));
  page->SetColor(Color::FromHex(0xEF8354));
  EXPECT_TRUE(Near(Frame().At(20, 450), Color::FromHex(0xEF8354)));
  page->SetEnabled(false);
  EXPECT_TRUE(Near(Frame().At(20, 450), Color::Black()));
  page->SetEnabled(true);
  page->node()->GetComponent<EdgeFill>()->SetEnabled(false);
  EXPECT_TRUE(Near(Frame().At(20, 450), Color::Black()));
}

TEST_F(EdgeFillRenderTest, TapsOnTheSidesLandOnNothing) {
  Node* column = Column();
  Image* page = Backdrop(column, "Page", Color::White());
  Canvas* canvas = page->canvas();
  const Vec2 side = canvas->PixelToCanvas({20.0f, 450.0f});
  const Vec2 middle = canvas->PixelToCanvas({800.0f, 450.0f});
  EXPECT_FALSE(page->Raycast(side));
  EXPECT_TRUE(page->Raycast(middle));
  EXPECT_FALSE(page->node()->GetComponent<EdgeFill>()->Raycast(side));
  EXPECT_FALSE(page->node()->GetComponent<EdgeFill>()->Raycast(middle));
}

}  // namespace
}  // namespace zv::test
