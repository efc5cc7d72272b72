/*
 * Builds the node tree of the mental arithmetic level and describes the level for the registry.
 * BuildMathTemplate passes the loaded tuning and BuildBoard to the shared template builder;
 * BuildBoard gives the level its steps and sounds, then builds the stage and the pad. The builders
 * fill the level's handles while they create the nodes. The buttons report back through a handle
 * to the level, which they check on every press.
 */
#include "levels/math/math_entry.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/math/color.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/text.h"
#include "levels/kit/level_shell.h"
#include "levels/math/level_object_math.h"
#include "levels/math/math_config.h"
#include "levels/math/math_house_clip.h"
#include "services/sound_loader.h"
#include "ui/ui_widgets.h"

namespace {

using Level = LevelObject_Math;

constexpr zv::Color kSky = zv::Color::FromHex(0xE8F4F8);
constexpr zv::Color kGround = zv::Color::FromHex(0x9BD18B);
constexpr zv::Color kPerson = zv::Color::FromHex(0xF2A541);
constexpr zv::Color kHouse = zv::Color::FromHex(0xE76F51);
constexpr zv::Color kPadBack = zv::Color::FromHex(0xFFFFFF);

// The stage (street, house, groups) and the pad, in the 1080 x 1920 design.
constexpr zv::Vec2 kStageAt{0.0f, 40.0f};
constexpr zv::Vec2 kStageSize{1080.0f, 640.0f};
constexpr float kGroundY = -215.0f;
constexpr zv::Vec2 kPadAt{0.0f, -590.0f};

// Figures walk in one row, overlapping a little, the first child at the front.
constexpr zv::Vec2 kFigure{60.0f, 86.0f};
// Less than the 60 units a figure is wide, so neighbours overlap by 27.
constexpr float kPitch = 33.0f;

zv::Image* Art(zv::Node* parent, std::string name, const char* sprite, zv::Vec2 position,
               zv::Vec2 size, zv::Color fallback) {
  return ui_widgets::Picture(parent, std::move(name), std::string("art/math/") + sprite, position,
                             size, fallback, zv::Shape::RoundedRect);
}

// A moving container at the group's start with its figures and its number label; returns
// the figures' node.
zv::Node* BuildGroup(zv::Node* stage, const char* name, zv::Vec2 start, int figures,
                     const char* sprite, zv::Handle<zv::Text>& label) {
  // Nine figures give a width of 33 * 9 + 60 = 357, a little more than the 324 the row itself
  // covers.
  const zv::Vec2 size{kPitch * static_cast<float>(figures) + kFigure.x, 2.0f * kFigure.y + 120.0f};
  zv::Node* group = ui_widgets::RectChild(stage, name, start, size);
  zv::Node* people = ui_widgets::RectChild(group, "Figures", {0.0f, 0.0f}, size);
  // Converts the ground line into the group's own frame and adds half a figure, since figures are
  // placed by their centre. With the group at y = -91 this gives -215 + 91 + 43 = -81, which puts
  // the lower edge of a figure on -215 in the stage.
  const float feet = kGroundY - start.y + kFigure.y * 0.5f;
  // Centres the row on the group: nine figures run from x = 132 for child 0 down to -132 for child
  // 8. Child 0 has the largest x, so it leads a group walking to the right.
  const float front = kPitch * 0.5f * static_cast<float>(figures - 1);
  // Figure k is child k; a group of n shows the first n, at the front of the row.
  for (int k = 0; k < figures; ++k) {
    const float x = front - kPitch * static_cast<float>(k);
    // Every second figure stands 6 units higher, which breaks up the straight row.
    const float bob = (k % 2 == 0) ? 0.0f : 6.0f;
    Art(people, "Figure" + std::to_string(k), sprite, {x, feet + bob}, kFigure, kPerson);
  }
  // The label belongs to the group and not to the figures' node, so it moves with the group but is
  // not one of the children that stand for people.
  label = ui_widgets::Label(group, "Count", "", 64, {0.0f, feet + kFigure.y + 20.0f},
                            {200.0f, 80.0f}, ui_widgets::kInk);
  return people;
}

// Needs repaired figure counts, because each group gets exactly as many figure nodes as the tuning
// says. Fills addTrans, subTrans, both count labels and anim.
void BuildStage(Level& level, const MathTuning& tuning, zv::Node* root) {
  zv::Node* stage = ui_widgets::RectChild(root, "Stage", kStageAt, kStageSize);
  // Groups walking in from or out to the edge are cut at the street's ends.
  stage->AddComponent<zv::RectMask>();
  // The backdrop has to cover the whole stage, so it may stretch instead of keeping its
  // proportions.
  Art(stage, "Sky", "street", {0.0f, 0.0f}, kStageSize, kSky)->SetPreserveAspect(false);
  level.addTrans = BuildGroup(stage, "AddGroup", Level::kAddStart, tuning.addFigures, "person_in",
                              level.addText);
  level.subTrans = BuildGroup(stage, "SubGroup", Level::kSubStart, tuning.subFigures, "person_out",
                              level.subText);
  zv::Image* house =
      Art(stage, "House", "house", {112.0f, kGroundY - 6.0f}, {360.0f, 420.0f}, kHouse);
  // MathHouseClip scales the house around its pivot. With the pivot at the middle of the base the
  // house stays on the ground while it bounces; a centred pivot would move the base up and down.
  house->node()->SetPivot({0.5f, 0.0f});
  // MathHouseClip finds this child by the name "Light", so the two must agree. As a child of the
  // house it also takes part in the bounce.
  Art(house->node(), "Light", "house_light", {0.0f, 0.0f}, {360.0f, 420.0f},
      zv::Color(1.0f, 0.9f, 0.5f, 0.6f));
  auto* animator = house->node()->AddComponent<zv::Animator>();
  // The clip is registered under kHouseState, the name by which the state has to be played.
  animator->AddState(Level::kHouseState, MathHouseClip());
  level.anim = animator;
}

// The value goes to Input unchanged: 10 or -10 for the tens, 1 or -1 for the units.
void ArrowButton(zv::Node* parent, Level& level, const char* name, const char* sprite, zv::Vec2 at,
                 int value) {
  zv::Image* face = Art(parent, name, sprite, at, {170.0f, 110.0f}, ui_widgets::kCalm);
  face->SetRaycastTarget(true);
  auto* button = face->node()->AddComponent<zv::Button>();
  // The listener keeps a handle instead of the reference, so a press that comes after the level is
  // gone does nothing.
  zv::Handle<Level> self(&level);
  button->AddListener([self, value] {
    if (Level* lo = self.get()) lo->Input(value);
  });
}

// One digit of the pad: its up and down buttons, its box (a tap chooses it for the keys)
// and the mark shown while the keys change it.
zv::Text* BuildDigit(zv::Node* pad, Level& level, const char* name, float x, int step,
                     zv::Handle<zv::Node>& mark) {
  zv::Node* column = ui_widgets::RectChild(pad, name, {x, 0.0f}, {200.0f, 420.0f});
  ArrowButton(column, level, "Up", "pad_up", {0.0f, 145.0f}, step);
  ArrowButton(column, level, "Down", "pad_down", {0.0f, -145.0f}, -step);
  // The mark is 196 x 186 and the box 170 x 160 on the same centre, so 13 units of the mark show
  // on each side as a frame.
  mark = Art(column, "Mark", "digit_mark", {0.0f, 0.0f}, {196.0f, 186.0f}, ui_widgets::kAccent)
             ->node();
  zv::Image* box = Art(column, "Box", "digit_box", {0.0f, 0.0f}, {170.0f, 160.0f}, kPadBack);
  box->SetRaycastTarget(true);
  auto* choose = box->node()->AddComponent<zv::Button>();
  zv::Handle<Level> self(&level);
  // The step also tells which digit this is: 10 means the tens, digit 0 for SelectDigit, and any
  // other step the units, digit 1.
  const int digit = step == 10 ? 0 : 1;
  choose->AddListener([self, digit] {
    if (Level* lo = self.get()) lo->SelectDigit(digit);
  });
  return ui_widgets::Label(box->node(), "Digit", "0", 120, {0.0f, 0.0f}, {170.0f, 160.0f},
                           ui_widgets::kInk);
}

// The field's centre is 40 - 320 - 340 = -620. With a height of 680 it reaches from the stage's
// lower edge at -280 to -960, the bottom of the 1920 design.
void BuildPad(Level& level, zv::Node* root) {
  // The field below the street, under the pad.
  ui_widgets::Panel(root, "Field", {0.0f, kStageAt.y - kStageSize.y * 0.5f - 340.0f},
                    {1080.0f, 680.0f}, kGround, 0.0f);
  zv::Node* pad =
      ui_widgets::Panel(root, "NumberPad", kPadAt, {900.0f, 480.0f}, kPadBack, 48.0f)->node();
  level.numberParent = pad;
  // The columns are 200 wide, so centres at -280 and -60 leave a gap of 20 between them, and the
  // confirm button starts 60 to the right of the units.
  level.number1 = BuildDigit(pad, level, "Tens", -280.0f, 10, level.tensMark);
  level.number2 = BuildDigit(pad, level, "Units", -60.0f, 1, level.unitsMark);
  zv::Handle<Level> self(&level);
  ui_widgets::TextButton(pad, "Confirm", ui_widgets::Tr("确定"), {250.0f, 0.0f}, {300.0f, 150.0f},
                         [self] {
                           if (Level* lo = self.get()) lo->OnConfirm();
                         });
  // The pad starts hidden, as it is shown only when an answer is due.
  pad->SetActive(false);
}

// Runs as the callback of the shared template builder, which supplies the level, the tuning and
// the shell with its root node and tip line.
void BuildBoard(Level& level, const MathTuning& tuning, LevelShell& shell) {
  level.configs = tuning.configs;
  level.tipText = shell.tip;
  LoadSound(level.clickAudio, "sounds/math_right");
  LoadSound(level.clickErrorAudio, "sounds/math_wrong");
  LoadSound(level.moveAudio, "sounds/math_walk");
  LoadSound(level.setNumber, "sounds/math_digit");
  BuildStage(level, tuning, shell.root);
  BuildPad(level, shell.root);
}

}  // namespace

std::shared_ptr<zv::Node> BuildMathTemplate() {
  const LevelShellLook look{.rootName = "Math", .backdrop = kSky};
  return BuildLevelTemplate<Level, MathTuning>(look, LoadMathTuning(), &BuildBoard);
}

// The tutorial text repeats rules that the level holds as code, such as the 3 points of
// kRightScore, so a change to one needs a change to the other.
LevelEntry MathEntry() {
  return {
      .levelName = "计算能力",
      .buildTemplate = &BuildMathTemplate,
      .teach =
          {
              .rootName = "MathTeach",
              .picture = "art/math/teach_illustration",
              .pictureFallback = kSky,
              .phases = {"有人进来", "有人离开", "报出人数"},
              .rules =
                  {
                      "每一轮开始时房子是空的。一群人从左边走进房子，随后另一群人从右边走出来。",
                      "人多的时候，人群上方会显示人数。一轮里会进出好几次，要一直数下去。",
                      "计算能力说明_设好人数",
                      "答对得3分，答错失去一条命。生命用完或时间耗尽时测试结束。",
                  },
              .ending = "越往后进出的次数越多、走得越快。",
          },
  };
}
