/*
 * Builds a gallery scene under one canvas, with each helper adding one section at fixed offsets
 * from the canvas top or from a bottom corner. BuildWidgets calls the helpers in turn and passes
 * the click counter made by AddButtons on to AddGroup, so the buttons come before the group.
 * Controls report through listeners and per-frame components that rewrite a text or image. These
 * keep Handles rather than raw pointers and test them on each use, because a listener may outlive
 * the node it writes to.
 */
#include "app/widgets_scene.h"

#include <fmt/format.h>

#include <functional>
#include <memory>
#include <string>

#include "app/scene_bootstrap.h"
#include "engine/input/input.h"
#include "engine/render/shape.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/touch_stick.h"

namespace zv::app {

namespace {

constexpr Color kBackground = Color::FromRgba8(0x1e, 0x22, 0x2b);
constexpr Color kPanel = Color::FromRgba8(0x2c, 0x33, 0x40);
constexpr Color kAccent = Color::FromRgba8(0x4f, 0x9d, 0xf7);
constexpr Color kAccentSoft = Color::FromRgba8(0x8a, 0xc6, 0x6b);
constexpr Color kTextColor = Color::FromRgba8(0xf2, 0xf4, 0xf8);

// A node hung from the top centre of its parent, `top` units down.
Node* TopNode(Node* parent, const char* name, float top, Vec2 size, float x = 0.0f) {
  Node* n = parent->CreateRectChild(name);
  n->SetAnchors({0.5f, 1}, {0.5f, 1});
  n->SetPivot({0.5f, 1});
  n->SetSizeDelta(size);
  // The pivot is the node's top edge and y grows upwards, hence the minus sign. The "Buttons" row
  // with top 190 and height 140 covers 190 to 330 below the canvas top, which leaves 20 before the
  // click count at 350. Moving one section means checking the next one's top.
  n->SetAnchoredPosition({x, -top});
  return n;
}

Text* AddText(Node* n, std::string text, int size, TextAnchor align = TextAnchor::MiddleCenter) {
  auto* t = n->AddComponent<Text>();
  t->SetText(std::move(text));
  t->SetFontSize(size);
  t->SetAlignment(align);
  t->SetColor(kTextColor);
  return t;
}

Image* AddPanel(Node* n, Color color, float radius = 24.0f) {
  auto* img = n->AddComponent<Image>();
  // A radius of zero or less selects the plain rectangle, which the backgrounds and the bar pass
  // on purpose.
  img->SetShape(radius > 0 ? Shape::RoundedRect : Shape::Rect);
  img->SetCornerRadius(radius);
  img->SetColor(color);
  return img;
}

// A button with a centred label child named "Label".
Button* MakeButton(Node* n, const char* label, Color color) {
  AddPanel(n, color);
  auto* b = n->AddComponent<Button>();
  Node* text = n->CreateRectChild("Label");
  text->SetFillParent();
  // The label covers the whole button, so it is taken out of raycasts to let a press land on the
  // button's own panel.
  AddText(text, label, 44)->SetRaycastTarget(false);
  return b;
}

// Shows the stick's deflection every frame.
class StickReadout : public Component {
 public:
  explicit StickReadout(Text* text) : text_(text) {}

 protected:
  void Update() override {
    // Reads the input axis by name, so this component needs no reference to the stick that drives
    // it.
    Vec2 v = Input::GetAxis("Touchpad0");
    if (Text* t = text_.get()) t->SetText(fmt::format("摇杆：{:.2f}, {:.2f}", v.x, v.y));
  }

 private:
  Handle<Text> text_;
};

// Says when the back key (Escape) arrives.
class BackReadout : public Component {
 public:
  explicit BackReadout(Text* text) : text_(text) {}

 protected:
  void OnEnable() override {
    // The listener captures this, so it must be removed in OnDisable before the component can go
    // away. Only the subscription is dropped there; count_ carries on after the component is
    // enabled again.
    id_ = Input::onBack().Add([this] {
      ++count_;
      if (Text* t = text_.get()) t->SetText(fmt::format("收到返回键 {} 次", count_));
    });
  }
  void OnDisable() override { Input::onBack().Remove(id_); }

 private:
  Handle<Text> text_;
  Event<>::Id id_ = 0;
  int count_ = 0;
};

// Buttons: normal (shrinks when pressed), tinted when pressed, and one switched off, with
// the count of their clicks; returns what counts a click, for the other buttons.
std::function<void()> AddButtons(Node* canvas) {
  Node* row = TopNode(canvas, "Buttons", 190, {1000, 140});
  auto* rowLayout = row->AddComponent<HorizontalLayoutGroup>();
  rowLayout->spacing = 40;
  rowLayout->childAlignment = ChildAlignment::MiddleCenter;
  Node* primary = row->CreateRectChild("Primary");
  primary->SetSizeDelta({300, 130});
  Button* primaryButton = MakeButton(primary, "点我", kAccent);
  Node* tint = row->CreateRectChild("Tint");
  tint->SetSizeDelta({300, 130});
  Button* tintButton = MakeButton(tint, "变色", kAccentSoft);
  tintButton->transition = Button::Transition::Tint;
  Node* disabled = row->CreateRectChild("Disabled");
  disabled->SetSizeDelta({300, 130});
  Button* disabledButton = MakeButton(disabled, "不可用", kAccent);
  disabledButton->SetInteractable(false);
  // Runs after all three children have their sizes. Three widths of 300 and two gaps of 40 take
  // 980 of the row's 1000, so a wider button or gap needs a wider row.
  rowLayout->Rebuild();

  Text* clicks = AddText(TopNode(canvas, "ClickCount", 350, {1000, 60}), "点击次数：0", 40);
  // The lambda is copied into three buttons and returned to the caller. A shared pointer keeps one
  // total for all copies, where an int captured by value would give each copy its own.
  auto clickCount = std::make_shared<int>(0);
  Handle<Text> clicksHandle(clicks);
  auto countClick = [clickCount, clicksHandle] {
    ++*clickCount;
    if (Text* t = clicksHandle.get()) t->SetText(fmt::format("点击次数：{}", *clickCount));
  };
  primaryButton->AddListener(countClick);
  tintButton->AddListener(countClick);
  // Wired like the others, so a click that got through despite SetInteractable(false) would show
  // in the count.
  disabledButton->AddListener(countClick);
  return countClick;
}

// A slider from 0 to 100 driving its value's text and two fill images.
void AddSliderAndFills(Node* canvas) {
  Node* sliderNode = TopNode(canvas, "Slider", 450, {800, 50});
  AddPanel(sliderNode, kPanel, 25);
  Node* fillArea = sliderNode->CreateRectChild("FillArea");
  fillArea->SetFillParent();
  Node* fill = fillArea->CreateRectChild("Fill");
  // The fill and the knob take no raycasts, which leaves the slider's own panel to receive the
  // drag.
  AddPanel(fill, kAccent, 25)->SetRaycastTarget(false);
  Node* handle = fillArea->CreateRectChild("Handle");
  handle->SetSizeDelta({80, 30});
  auto* knob = handle->AddComponent<Image>();
  knob->SetShape(Shape::Circle);
  knob->SetRaycastTarget(false);
  auto* slider = sliderNode->AddComponent<Slider>();
  slider->fillRect = fill;
  slider->handleRect = handle;
  slider->wholeNumbers = true;
  slider->SetRange(0, 100);
  // Set before the listener is added below, so this value does not reach the text or the fills.
  // Their starting "50" and 0.5 are written by hand and must change together with it.
  slider->SetValue(50);
  Text* sliderValue = AddText(TopNode(canvas, "SliderValue", 520, {1000, 60}), "数值：50", 40);

  Node* radial = TopNode(canvas, "RadialFill", 600, {200, 200}, -300);
  auto* radialImage = radial->AddComponent<Image>();
  radialImage->SetShape(Shape::Circle);
  radialImage->SetColor(kAccentSoft);
  radialImage->SetType(ImageType::Filled);
  radialImage->SetFillMethod(FillMethod::Radial360);
  radialImage->SetFillOrigin(FillOrigin::RadialTop);
  radialImage->SetFillAmount(0.5f);
  // Centred on the same height as the circle: 670 + 30 and 600 + 100 both give 700. Across, the
  // circle spans -400 to -200 and the bar -80 to 380.
  Node* bar = TopNode(canvas, "BarFill", 670, {460, 60}, 150);
  AddPanel(bar, kPanel, 0.0f);
  Node* barFill = bar->CreateRectChild("Amount");
  barFill->SetFillParent();
  auto* barImage = AddPanel(barFill, kAccent, 0.0f);
  barImage->SetType(ImageType::Filled);
  barImage->SetFillMethod(FillMethod::Horizontal);
  barImage->SetFillOrigin(FillOrigin::Left);
  barImage->SetFillAmount(0.5f);
  Handle<Text> sliderValueHandle(sliderValue);
  Handle<Image> radialHandle(radialImage), barHandle(barImage);
  slider->onValueChanged.Add([sliderValueHandle, radialHandle, barHandle](float v) {
    if (Text* t = sliderValueHandle.get()) t->SetText(fmt::format("数值：{}", static_cast<int>(v)));
    // Divides by the slider's maximum to get a share from 0 to 1, so 75 fills 0.75 of both images.
    // A different SetRange needs a different divisor here.
    if (Image* i = radialHandle.get()) i->SetFillAmount(v / 100.0f);
    if (Image* i = barHandle.get()) i->SetFillAmount(v / 100.0f);
  });
}

// A half-transparent group; its switch turns it opaque and its button on.
void AddGroup(Node* canvas, const std::function<void()>& countClick) {
  Node* group = TopNode(canvas, "Group", 940, {640, 150}, -170);
  AddPanel(group, kPanel);
  auto* canvasGroup = group->AddComponent<CanvasGroup>();
  canvasGroup->SetAlpha(0.4f);
  // This and the alpha of 0.4 are the "off" state the switch below goes back to.
  canvasGroup->SetInteractable(false);
  Node* groupLabel = group->CreateRectChild("Label");
  groupLabel->SetAnchors({0, 0}, {0.5f, 1});
  // With no size added to the anchors, the label is exactly the left half, 0 to 320 of 640. The
  // button covers 360 to 620, so the two do not overlap.
  groupLabel->SetSizeDelta({});
  AddText(groupLabel, "半透明的组", 38);
  Node* groupButton = group->CreateRectChild("GroupButton");
  groupButton->SetAnchors({1, 0.5f}, {1, 0.5f});
  groupButton->SetPivot({1, 0.5f});
  groupButton->SetSizeDelta({260, 110});
  groupButton->SetAnchoredPosition({-20, 0});
  MakeButton(groupButton, "组内按钮", kAccent)->AddListener(countClick);
  // A child of the canvas, not of the group, so it still works while the group is not
  // interactable.
  Node* toggle = TopNode(canvas, "GroupToggle", 955, {300, 120}, 340);
  Handle<CanvasGroup> groupHandle(canvasGroup);
  MakeButton(toggle, "切换组", kAccentSoft)->AddListener([groupHandle] {
    CanvasGroup* g = groupHandle.get();
    if (!g) return;
    // The group itself holds the state, with no separate flag to drift from it. It starts off, so
    // the first click gives on = true and alpha 1.
    bool on = !g->interactable();
    g->SetInteractable(on);
    g->SetAlpha(on ? 1.0f : 0.4f);
  });
}

// A scroll view over a grid of numbered cells, and which one was chosen.
void AddScrollGrid(Node* canvas) {
  Node* scroll = TopNode(canvas, "Scroll", 1130, {1000, 420});
  AddPanel(scroll, kPanel, 0.0f);
  scroll->AddComponent<RectMask>();
  Node* content = scroll->CreateRectChild("Content");
  content->SetAnchors({0, 1}, {1, 1});
  // The top pivot makes the content grow downwards from the view's top edge as the fitter raises
  // its height from zero.
  content->SetPivot({0.5f, 1});
  content->SetSizeDelta({0, 0});
  auto* grid = content->AddComponent<GridLayoutGroup>();
  grid->cellSize = {170, 110};
  grid->spacing = {23, 20};
  grid->padding = {20, 20, 20, 20};
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  // Five cells of 170, four gaps of 23 and 40 of padding make 982, within the view's 1000. Thirty
  // cells give six rows, 6 * 110 + 5 * 20 + 40 = 800 high, so 380 lies outside the 420 view and
  // has to be scrolled to.
  grid->constraintCount = 5;
  content->AddComponent<ContentSizeFitter>()->verticalFit =
      ContentSizeFitter::FitMode::PreferredSize;
  auto* scrollView = scroll->AddComponent<ScrollView>();
  scrollView->content = content;
  Text* selected = AddText(TopNode(canvas, "Selected", 1570, {1000, 60}), "选中：无", 40);
  Handle<Text> selectedHandle(selected);
  for (int i = 1; i <= 30; ++i) {
    Node* cell = content->CreateRectChild(fmt::format("Cell{}", i));
    std::string label = std::to_string(i);
    // With an odd number of columns, alternating by number gives a chequered pattern: cell 6 sits
    // under cell 1 in the other colour. Each listener keeps its own copy of the label.
    MakeButton(cell, label.c_str(), i % 2 ? kAccent : kAccentSoft)
        ->AddListener([selectedHandle, label] {
          if (Text* t = selectedHandle.get()) t->SetText("选中：" + label);
        });
  }
  // One layout pass after the loop places all thirty cells.
  grid->Rebuild();
}

// The touch stick, bottom left (arrow keys and WASD drive it too), and its deflection.
void AddStick(Node* canvas) {
  Node* stick = canvas->CreateRectChild("Stick");
  stick->SetAnchors({0, 0}, {0, 0});
  stick->SetSizeDelta({260, 260});
  stick->SetAnchoredPosition({200, 190});
  auto* stickBase = stick->AddComponent<Image>();
  stickBase->SetShape(Shape::Circle);
  stickBase->SetColor(kPanel);
  Node* stickKnob = stick->CreateRectChild("Knob");
  stickKnob->SetSizeDelta({110, 110});
  auto* knobImage = stickKnob->AddComponent<Image>();
  knobImage->SetShape(Shape::Circle);
  knobImage->SetColor(kAccent);
  knobImage->SetRaycastTarget(false);
  auto* touchStick = stick->AddComponent<TouchStick>();
  // Half of the base's width of 260; resize the two together.
  touchStick->radius = 130;
  touchStick->knob = stickKnob;

  Node* stickValue = canvas->CreateRectChild("StickValue");
  stickValue->SetAnchors({1, 0}, {1, 0});
  stickValue->SetPivot({1, 0.5f});
  stickValue->SetSizeDelta({560, 60});
  stickValue->SetAnchoredPosition({-40, 230});
  // Matches what StickReadout writes for a stick at rest, so the text does not jump on the first
  // frame.
  Text* stickText = AddText(stickValue, "摇杆：0.00, 0.00", 40, TextAnchor::MiddleRight);
  stickValue->AddComponent<StickReadout>(stickText);
}

// Where the back key (Escape) is counted.
void AddBackHint(Node* canvas) {
  Node* back = canvas->CreateRectChild("BackHint");
  back->SetAnchors({1, 0}, {1, 0});
  back->SetPivot({1, 0.5f});
  back->SetSizeDelta({560, 60});
  // Centred 80 below the stick's readout; both are 60 high, which leaves a gap of 20.
  back->SetAnchoredPosition({-40, 150});
  Text* backText = AddText(back, "按 Esc 试试返回键", 36, TextAnchor::MiddleRight);
  back->AddComponent<BackReadout>(backText);
}

bool BuildWidgets(Scene& scene) {
  Node* canvasNode = scene.root()->CreateRectChild("Canvas");
  canvasNode->AddComponent<Canvas>();

  Node* bg = canvasNode->CreateRectChild("Background");
  bg->SetFillParent();
  AddPanel(bg, kBackground, 0.0f);

  AddText(TopNode(canvasNode, "Title", 50, {1000, 100}), "控件一览", 64);

  const std::function<void()> countClick = AddButtons(canvasNode);
  AddSliderAndFills(canvasNode);
  // The tags override the colour and the base size of 48 for the parts they enclose.
  AddText(TopNode(canvasNode, "RichText", 830, {1000, 90}),
          "<color=#FFD54F>超越</color><size=60>87</size>%人类", 48);
  AddGroup(canvasNode, countClick);
  AddScrollGrid(canvasNode);
  AddStick(canvasNode);
  AddBackHint(canvasNode);
  // No step above reports a failure, so the result is always true.
  return true;
}

}  // namespace

void RegisterWidgetsScene() {
  SceneBootstrap::Register("widgets", BuildWidgets);
}

}  // namespace zv::app
