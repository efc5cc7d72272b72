/*
 * Builds the level selection's node tree in code and wires it to a LevelSelect component.
 * BuildLevelSelect creates the screen, parses the authored level data and passes the levels to the
 * builders of the top bar, the progress card, the group list and the final-report offer. The
 * builders leave handles to their nodes in LevelSelect and LevelSelectItem, which work with them
 * later. Building order matters: group animations follow the order of the children, and later
 * siblings such as the fades and the offer lie over earlier ones.
 */
#include <string>
#include <vector>

#include "core/level_config.h"
#include "core/level_system.h"
#include "core/useful_assets.h"
#include "engine/animation/animation_player.h"
#include "engine/assets/asset_store.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/sprite.h"
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_animations.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "online/app_recommend/multi_app_recommend_floating_panel.h"
#include "services/multilang_manager.h"
#include "services/sound_loader.h"
#include "ui/ability_attributes.h"
#include "ui/level_select.h"
#include "ui/level_select_item.h"
#include "ui/screen_layouts.h"
#include "ui/ui_widgets.h"

namespace screen_layouts {

using namespace ui_widgets;

namespace {

constexpr const auto& kAttributes = kAbilityAttributes;

// List heights, card offsets and the end positions of the animations are computed from these
// sizes, so a change here moves what is derived from them.
constexpr float kCardWidth = 960.0f;
constexpr float kHeaderHeight = 168.0f;
constexpr float kGroupGap = 22.0f;
constexpr float kListPad = 14.0f;
constexpr float kEntryWidth = 920.0f;
constexpr float kEntryHeight = 140.0f;
constexpr float kEntryGap = 14.0f;
constexpr float kListEdge = 20.0f;
// The right-aligned score or "not done" texts end left of the history button.
constexpr float kStatusX = 95.0f;
// The 80 wide button spans 310 to 390. The status texts, 420 wide around 95, end at 305 and the
// arrow begins at 398, so the button just fits between them.
constexpr float kHistoryX = 350.0f;
// Room for the title bar and the progress card, whose lower edge lies 390 below the top (centre
// 305 plus half of 170).
constexpr float kTopBand = 420.0f;
// Room at the bottom for the report button over the banner strip.
constexpr float kBottomBand = 360.0f;
// Half of this lifts the report button inside the bottom band: the band's centre at 180 plus 75
// gives 255, so the 130 high button spans 190 to 320. That clears a 150 high banner below and the
// list above, which starts at 360.
constexpr float kBannerHeight = 150.0f;

constexpr zv::Color kTrack = zv::Color::FromHex(0xE4E1D6);

// A picture from the selection's art, or a plain disc of the fallback colour.
zv::Image* Picture(zv::Node* parent, std::string name, const char* sprite, zv::Vec2 position,
                   zv::Vec2 size, zv::Color fallback = zv::Color::White()) {
  // Qualified because the bare name finds this function first, which takes a const char* and not
  // the joined path.
  return ui_widgets::Picture(parent, std::move(name), std::string("art/select/") + sprite, position,
                             size, fallback);
}

// Places a child by the distance of its centre from the parent's top edge. Y grows upward, so the
// distance is negated: 305 with a height of 170 covers 220 to 390 below the top.
zv::Node* TopChild(zv::Node* parent, std::string name, float centreFromTop, zv::Vec2 size) {
  zv::Node* n = parent->CreateRectChild(std::move(name));
  n->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  n->SetSizeDelta(size);
  n->SetAnchoredPosition({0.0f, -centreFromTop});
  return n;
}

// A chevron pointing down, drawn as a polygon.
zv::Image* Chevron(zv::Node* parent, zv::Vec2 position, float size, zv::Color color) {
  zv::Node* n = RectChild(parent, "Arrow", position, {size, size * 0.6f});
  auto* image = n->AddComponent<zv::Image>();
  image->SetShape(zv::Shape::Polygon);
  // The corners are fractions of the node's box with y growing upward: the tip is (0.5, 0) at the
  // bottom, and the notch at (0.5, 0.42) gives the stroke its thickness.
  image->SetPolygon(
      {{0.0f, 0.78f}, {0.16f, 1.0f}, {0.5f, 0.42f}, {0.84f, 1.0f}, {1.0f, 0.78f}, {0.5f, 0.0f}});
  image->SetColor(color);
  image->SetRaycastTarget(false);
  return image;
}

// The entry's own button that opens the level's run history: a small clock face, shown
// once the level has a run.
void BuildHistoryButton(zv::Node* entry, zv::Color color) {
  zv::Image* face = Panel(entry, "History", {kHistoryX, 0.0f}, {80.0f, 80.0f}, color, 40.0f);
  face->node()->AddComponent<zv::Button>();
  zv::Node* f = face->node();
  // The dial and the hands ignore raycasts, so a tap on them reaches the button on the face
  // behind.
  Panel(f, "Dial", {0.0f, 0.0f}, {54.0f, 54.0f}, zv::Color::White(), 27.0f)
      ->SetRaycastTarget(false);
  // Both hands run 3 units past the centre so that they join there: this one covers y from -3 to
  // 21, the other x from -3 to 17, inside the dial's radius of 27.
  Panel(f, "Minute", {0.0f, 9.0f}, {6.0f, 24.0f}, color, 3.0f)->SetRaycastTarget(false);
  Panel(f, "Hour", {7.0f, 0.0f}, {20.0f, 6.0f}, color, 3.0f)->SetRaycastTarget(false);
  f->SetActive(false);
}

// One level entry: named after the level, with "NotDone" (its text) and
// "Score" (the texts "Score" and "Percent").
void BuildEntry(zv::Node* list, const LevelConfig& level, int index,
                const AbilityAttribute& attribute) {
  zv::Node* e = list->CreateRectChild(level.levelName);
  e->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  // With the pivot on the top edge, the offset below is where the entry starts: index 2 begins 14
  // + 2 * 154 = 322 under the list's top.
  e->SetPivot({0.5f, 1.0f});
  e->SetSizeDelta({kEntryWidth, kEntryHeight});
  e->SetAnchoredPosition(
      {0.0f, -(kListPad + static_cast<float>(index) * (kEntryHeight + kEntryGap))});
  auto* face = e->AddComponent<zv::Image>();
  face->SetShape(zv::Shape::RoundedRect);
  face->SetCornerRadius(30.0f);
  face->SetColor(zv::Color::White());
  e->AddComponent<zv::Button>();

  Panel(e, "Index", {-385.0f, 0.0f}, {84.0f, 84.0f}, attribute.color, 42.0f)
      ->SetRaycastTarget(false);
  Label(e, "Number", std::to_string(index + 1), 44, {-385.0f, 0.0f}, {84.0f, 84.0f},
        zv::Color::White());
  // This box (-330 to 90) overlaps that of the status texts (-115 to 305). They stay apart because
  // they are aligned to opposite ends, so a long name grows toward the status.
  Label(e, "Name", MutilangManager::GetMuti("LevelName_" + level.levelName), 46, {-120.0f, 0.0f},
        {420.0f, 80.0f}, kInk, zv::TextAnchor::MiddleLeft);

  // NotDone and Score are overlays of the entry's full size, so a state is switched through one
  // node. NotDone starts visible and Score hidden, the look of a level that is not passed.
  zv::Node* notDone = RectChild(e, "NotDone", {0.0f, 0.0f}, {kEntryWidth, kEntryHeight});
  Label(notDone, "Text", Tr("未完成"), 32, {kStatusX, 0.0f}, {420.0f, 80.0f}, kMuted,
        zv::TextAnchor::MiddleRight);

  zv::Node* score = RectChild(e, "Score", {0.0f, 0.0f}, {kEntryWidth, kEntryHeight});
  Label(score, "Score", "", 38, {kStatusX, 22.0f}, {420.0f, 56.0f}, kInk,
        zv::TextAnchor::MiddleRight);
  Label(score, "Percent", "", 32, {kStatusX, -28.0f}, {420.0f, 50.0f}, attribute.color,
        zv::TextAnchor::MiddleRight);
  // A passed entry wears the group's finish mark on its number.
  zv::Node* done =
      Panel(score, "Done", {-352.0f, -32.0f}, {50.0f, 50.0f}, zv::Color::White(), 25.0f)->node();
  // The mark sits on the lower right rim of the number, 33 right and 32 below its centre. As a
  // child of Score it appears and disappears with the score and needs no switching of its own.
  done->GetComponent<zv::Image>()->SetRaycastTarget(false);
  Picture(done, "Mark", "finish", {0.0f, 0.0f}, {46.0f, 46.0f}, kAccent);
  score->SetActive(false);

  BuildHistoryButton(e, attribute.color);

  zv::Image* arrow = Chevron(e, {415.0f, 0.0f}, 34.0f, kMuted);
  // A quarter turn makes the downward chevron point sideways.
  arrow->node()->SetLocalRotation(90.0f);
}

// One group card: the header button over a clipped drawer from which the entry list
// slides down.
LevelSelectItem* BuildGroup(zv::Node* groupList, const AbilityAttribute& attribute,
                            const std::vector<const LevelConfig*>& levels, float top) {
  zv::Node* g = groupList->CreateRectChild(attribute.key);
  g->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  g->SetPivot({0.5f, 1.0f});
  // The node is only as high as its header. The drawer hangs below and adds nothing to that size,
  // so room for an unfolded list has to come from moving the groups underneath.
  g->SetSizeDelta({kCardWidth, kHeaderHeight});
  g->SetAnchoredPosition({0.0f, -top});
  auto* group = g->AddComponent<LevelSelectItem>();

  // The drawer's top edge is the header's bottom; the list rests above it, out of sight.
  zv::Node* drawer = g->CreateRectChild("Drawer");
  drawer->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  drawer->SetPivot({0.5f, 1.0f});
  drawer->SetSizeDelta({kCardWidth, LevelSelectItem::kListTop});
  // Without the mask the folded list would be visible above the drawer, across the header and
  // whatever lies higher up.
  drawer->AddComponent<zv::RectMask>();
  zv::Node* list = drawer->CreateRectChild("Levels");
  list->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  list->SetPivot({0.5f, 0.0f});
  // Two pads, the entries, and one gap fewer than there are entries: three levels give 28 + 420 +
  // 28 = 476. The empty case is tested because size() - 1 is unsigned and would wrap around at 0.
  const float listHeight = kListPad * 2.0f + static_cast<float>(levels.size()) * kEntryHeight +
                           static_cast<float>(levels.empty() ? 0 : levels.size() - 1) * kEntryGap;
  list->SetSizeDelta({kCardWidth, listHeight});
  // The pivot is the list's bottom edge, so y = 967 puts that edge on the drawer's top and leaves
  // the whole list outside the mask.
  list->SetAnchoredPosition({0.0f, LevelSelectItem::kListTop});
  auto* listBack = list->AddComponent<zv::Image>();
  listBack->SetShape(zv::Shape::RoundedRect);
  listBack->SetCornerRadius(40.0f);
  listBack->SetColor(attribute.color.WithAlpha(0.16f));
  listBack->SetRaycastTarget(false);
  for (std::size_t i = 0; i < levels.size(); ++i)
    BuildEntry(list, *levels[i], static_cast<int>(i), attribute);
  group->childsTrans = list;

  zv::Image* header =
      Panel(g, "Header", {0.0f, 0.0f}, {kCardWidth, kHeaderHeight}, attribute.color, 44.0f);
  group->button = header->node()->AddComponent<zv::Button>();
  zv::Node* h = header->node();
  Panel(h, "IconBack", {-378.0f, 0.0f}, {120.0f, 120.0f}, zv::Color::White().WithAlpha(0.22f),
        60.0f)
      ->SetRaycastTarget(false);
  ui_widgets::Picture(h, "Icon", attribute.SelectIconPath(), {-378.0f, 0.0f}, {80.0f, 80.0f});
  Label(h, "Name", Tr(attribute.key), 58, {-95.0f, 24.0f}, {380.0f, 76.0f}, zv::Color::White(),
        zv::TextAnchor::MiddleLeft);
  // Joins the translated level names for the header's second line; the first name goes without a
  // separator.
  std::string names;
  for (const LevelConfig* level : levels)
    names +=
        (names.empty() ? "" : " · ") + MutilangManager::GetMuti("LevelName_" + level->levelName);
  Label(h, "Levels", names, 30, {-35.0f, -38.0f}, {500.0f, 46.0f},
        zv::Color::White().WithAlpha(0.88f), zv::TextAnchor::MiddleLeft);
  group->countText = Label(h, "Count", "", 40, {280.0f, 0.0f}, {140.0f, 60.0f}, zv::Color::White());
  zv::Image* chevron = Chevron(h, {398.0f, 0.0f}, 44.0f, zv::Color::White());
  zv::Node* done =
      Panel(h, "Done", {-330.0f, -44.0f}, {62.0f, 62.0f}, zv::Color::White(), 31.0f)->node();
  done->GetComponent<zv::Image>()->SetRaycastTarget(false);
  Picture(done, "Mark", "finish", {0.0f, 0.0f}, {54.0f, 54.0f}, kAccent);
  done->SetActive(false);
  group->doneObject = done;

  auto* tp = g->AddComponent<zv::AnimationPlayer>();
  tp->SetDuration(0.3f);
  tp->SetRealTime(true);
  // Time 0 is folded and time 1 unfolded. For a list 476 high, y runs from 967 to 481, which puts
  // its top at 957, 10 under the header. A list higher than 957 would pass the drawer's lower edge
  // and be cut off there.
  auto* slide = tp->AddAnimation<zv::AnchoredPositionAnimation>(
      list, zv::Vec2{0.0f, LevelSelectItem::kListTop},
      zv::Vec2{0.0f, LevelSelectItem::kListTop - listHeight - LevelSelectItem::kListGap});
  slide->ease = zv::Ease::OutQuad;
  auto* turn = tp->AddAnimation<zv::LocalRotationAnimation>(chevron->node(), 0.0f, 180.0f);
  turn->ease = zv::Ease::OutQuad;
  // The player is left idle in its pose for time 0, so the group starts folded with the chevron
  // pointing down.
  tp->SetEnabled(false);
  tp->SetNormalizedTime(0.0f);
  group->tp = tp;
  return group;
}

void BuildGroups(LevelSelect* select, zv::Node* viewport, const std::vector<LevelConfig>& levels) {
  zv::Node* groupList = viewport->CreateRectChild("Groups");
  groupList->SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
  // With the pivot on top, a new height extends the list downward and the groups, anchored to its
  // top, keep their places.
  groupList->SetPivot({0.5f, 1.0f});
  auto* scroll = viewport->AddComponent<zv::ScrollView>();
  scroll->content = groupList;
  select->groupList = groupList;

  auto* tp = viewport->AddComponent<zv::AnimationPlayer>();
  tp->SetDuration(0.25f);
  tp->SetRealTime(true);
  // One bucket per attribute, so groups[i] belongs to kAttributes[i]. The buckets hold pointers to
  // level configs, so levels has to stay alive until the groups are built.
  const LevelSystem::Groups groups = LevelSystem::GroupByType(levels, kAttributes.size());
  float top = kListEdge;
  // A single push distance serves the whole list, so it is taken from the longest drawer; a
  // shorter one leaves more empty space beneath it.
  float longestList = 0.0f;
  for (std::size_t i = 0; i < kAttributes.size(); ++i) {
    // A type without levels gets no card and takes no space, so a group's position among the
    // children can differ from its attribute's index.
    if (groups[i].empty()) continue;
    LevelSelectItem* group = BuildGroup(groupList, kAttributes[i], groups[i], top);
    longestList = std::max(longestList, group->childsTrans->size().y);
    // Headers start 190 apart: 20, 210, 400 and so on.
    top += kHeaderHeight + kGroupGap;
  }
  // Every group below the unfolded one moves down by the unfolded list's height.
  const float push = longestList + LevelSelectItem::kListGap + kGroupGap;
  // One animation per child, in child order, is what ties animation i to group i, so the list must
  // hold nothing but groups here. Each runs from pushed down to folded: with a longest list of 476
  // the push is 508, and a group resting at -210 starts from -718.
  for (const auto& child : groupList->children()) {
    const zv::Vec2 folded = child->anchoredPosition();
    auto* move = tp->AddAnimation<zv::AnchoredPositionAnimation>(
        child.get(), zv::Vec2{folded.x, folded.y - push}, folded);
    move->ease = zv::Ease::OutQuad;
  }
  tp->SetEnabled(false);
  // Time 1 is the folded pose here, the reverse of a group's own player, where time 0 is folded.
  tp->SetNormalizedTime(1.0f);
  select->tp = tp;
  // The loop leaves a gap behind the last card, which is taken off before the lower edge is added:
  // three groups give 590 - 22 + 20 = 588.
  select->foldedListHeight = top - kGroupGap + kListEdge;
  select->unfoldHeight = push;
  groupList->SetSizeDelta({kCardWidth, select->foldedListHeight});
}

void BuildTopBar(LevelSelect* select, zv::Node* content) {
  // The buttons capture a handle and test it when tapped, so a tap after the component is gone
  // does nothing.
  zv::Handle<LevelSelect> self(select);
  // One row: back to the title, the screen's name, and the remove-banner offer.
  zv::Node* bar = TopChild(content, "Top", 110.0f, {1080.0f, 160.0f});
  Label(bar, "Title", Tr("选择测试"), 72, {0.0f, 0.0f}, {440.0f, 110.0f}, kInk);
  zv::Button* close = TextButton(
      bar, "Close", Tr("返回标题"), {-380.0f, 0.0f}, {250.0f, 96.0f},
      [self] {
        if (self) self->Close();
      },
      kCalm);
  // Escape on the selection goes back to the title.
  zv::BackHandler::AddTo(bar, close);
  zv::Button* disable =
      TextButton(bar, "DisableBanner", Tr("去除广告"), {380.0f, 0.0f}, {250.0f, 96.0f}, [self] {
        if (self) self->DisableBanner();
      });
  select->disabneBannerButton = disable->node();
  disable->node()->SetActive(false);
}

// Two layers share the card: the progress text with its slider, and the congratulation, which
// starts hidden. Both go to select, so that one can be swapped for the other.
void BuildProgress(LevelSelect* select, zv::Node* content, int levelCount) {
  zv::Node* card = TopChild(content, "Progress", 305.0f, {kCardWidth, 170.0f});
  auto* back = card->AddComponent<zv::Image>();
  back->SetShape(zv::Shape::RoundedRect);
  back->SetCornerRadius(44.0f);
  back->SetColor(zv::Color::White());
  back->SetRaycastTarget(false);

  zv::Node* progress = FillChild(card, "ProgressObject");
  select->progressText = Label(progress, "Text", "", 40, {0.0f, 34.0f}, {860.0f, 60.0f}, kInk);
  zv::Node* track = RectChild(progress, "Slider", {0.0f, -36.0f}, {840.0f, 30.0f});
  Panel(track, "Track", {0.0f, 0.0f}, {840.0f, 30.0f}, kTrack, 15.0f)->SetRaycastTarget(false);
  zv::Node* fillArea = FillChild(track, "FillArea");
  zv::Node* fill = FillChild(fillArea, "Fill");
  auto* fillImage = fill->AddComponent<zv::Image>();
  fillImage->SetShape(zv::Shape::RoundedRect);
  fillImage->SetCornerRadius(15.0f);
  fillImage->SetColor(kAccent);
  fillImage->SetRaycastTarget(false);
  auto* slider = track->AddComponent<zv::Slider>();
  slider->fillRect = fill;
  // One step per level: with 12 levels the range is 0 to 12, and a value of 3 fills a quarter of
  // the track.
  slider->wholeNumbers = true;
  slider->SetRange(0.0f, static_cast<float>(levelCount));
  select->progressSlider = slider;
  select->progressObject = progress;

  zv::Node* finish = FillChild(card, "FinishObject");
  Picture(finish, "Mark", "finish", {-330.0f, 0.0f}, {130.0f, 130.0f}, kAccent);
  Label(finish, "Text", Tr("恭喜你完成所有测试"), 46, {60.0f, 0.0f}, {660.0f, 80.0f}, kInk);
  finish->SetActive(false);
  select->finishObject = finish;
}

void BuildEndAdPanel(LevelSelect* select, zv::Node* screen) {
  zv::Handle<LevelSelect> self(select);
  // The offer hangs on the screen and not on the content, so fading the content or switching off
  // its input does not touch it.
  zv::Node* panel = Backdrop(screen, "EndAdPanel", zv::Color(0.0f, 0.0f, 0.0f, 0.55f))->node();
  select->endAdPanel = panel->AddComponent<zv::CanvasGroup>();
  zv::Node* box =
      Panel(panel, "Box", {0.0f, 0.0f}, {880.0f, 740.0f}, zv::Color::White(), 48.0f)->node();
  Picture(box, "Mark", "finish", {0.0f, 250.0f}, {160.0f, 160.0f}, kAccent);
  Label(box, "Title", Tr("最终报告"), 60, {0.0f, 115.0f}, {780.0f, 90.0f});
  Label(box, "Message", Tr("观看一段视频即可打开最终报告"), 40, {0.0f, 25.0f}, {780.0f, 80.0f},
        kCalm);
  TextButton(box, "Watch", Tr("观看视频"), {0.0f, -110.0f}, {640.0f, 130.0f}, [self] {
    if (self) self->OpenEndPanel();
  });
  zv::Button* cancel = TextButton(
      box, "Cancel", Tr("取消"), {0.0f, -260.0f}, {640.0f, 110.0f},
      [self] {
        if (self) self->CloseEndAdPanel();
      },
      kCalm);
  // Over the selection, Escape closes the offer first.
  MarkDefault(cancel);
  zv::BackHandler::AddTo(panel, cancel);
  panel->SetActive(false);
}

}  // namespace

LevelSelect* BuildLevelSelect(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "LevelSelect", kPaper)->node();
  auto* select = n->AddComponent<LevelSelect>();
  zv::Handle<LevelSelect> self(select);
  select->openAudio.audioClip = LoadSoundClip("sounds/whoosh");
  select->closeAuido.audioClip = LoadSoundClip("sounds/whoosh");
  // Folding plays the same clip as unfolding, but at 0.8 of the speed, so the two sound different.
  select->closeAuido.speed = 0.8f;
  select->enterLevelClick.audioClip = LoadSoundClip("sounds/click");

  zv::Node* content = FillChild(n, "Content");
  select->contentGroup = content->AddComponent<zv::CanvasGroup>();
  auto* hideTp = content->AddComponent<zv::AnimationPlayer>();
  hideTp->SetDuration(0.2f);
  hideTp->SetRealTime(true);
  // Forward fades the content out while it sinks by 60 units; running back undoes both.
  hideTp->AddAnimation<zv::CanvasGroupAlphaAnimation>(select->contentGroup.get(), 1.0f, 0.0f);
  hideTp->AddAnimation<zv::AnchoredPositionAnimation>(content, zv::Vec2{0.0f, 0.0f},
                                                      zv::Vec2{0.0f, -60.0f});
  hideTp->SetEnabled(false);
  select->hideTp = hideTp;

  const auto levelData = UsefulAssets::LoadAuthored().levelData;
  // Without level data the list is empty: the screen is still built, with no groups and a slider
  // range of 0 to 0.
  const std::vector<LevelConfig> levels =
      levelData ? LevelSystem::ParseLevelData(levelData->text) : std::vector<LevelConfig>{};
  BuildTopBar(select, content);
  BuildProgress(select, content, static_cast<int>(levels.size()));

  zv::Node* viewport = FillChild(content, "Scroll");
  // The offsets pull the viewport in from the content's edges, 360 at the bottom and 420 at the
  // top; a content 1920 high leaves 1140 for the list.
  viewport->SetOffsetMin({0.0f, kBottomBand});
  viewport->SetOffsetMax({0.0f, -kTopBand});
  viewport->AddComponent<zv::RectMask>();
  BuildGroups(select, viewport, levels);
  // Soft edges where the list scrolls out of sight.
  for (const bool bottom : {true, false}) {
    // The fades are children of the viewport and not of the list, so they stay in place while the
    // list scrolls. Moved inward by half its height, each lies just inside its edge. The top one
    // is as high as the padding over the first group, so it covers no card while the list is
    // unscrolled.
    zv::Node* edge = viewport->CreateRectChild(bottom ? "FadeBottom" : "FadeTop");
    const float y = bottom ? 0.0f : 1.0f;
    const float height = bottom ? 56.0f : kListEdge;
    edge->SetAnchors({0.0f, y}, {1.0f, y});
    edge->SetSizeDelta({0.0f, height});
    edge->SetAnchoredPosition({0.0f, (bottom ? 0.5f : -0.5f) * height});
    auto* fade = edge->AddComponent<zv::Image>();
    fade->SetSprite(zv::AssetStore::Load<zv::Sprite>("art/select/fade"));
    fade->SetRaycastTarget(false);
    // The top edge is the same fade turned upside down.
    if (!bottom) edge->SetLocalScale(zv::Vec2{1.0f, -1.0f});
  }

  zv::Node* bottom = content->CreateRectChild("Bottom");
  bottom->SetAnchors({0.5f, 0.0f}, {0.5f, 0.0f});
  bottom->SetSizeDelta({1080.0f, kBottomBand});
  bottom->SetAnchoredPosition({0.0f, kBottomBand * 0.5f});
  zv::Button* report = TextButton(bottom, "Report", Tr("最终报告"), {0.0f, kBannerHeight * 0.5f},
                                  {LevelSelect::kReportWidth, 130.0f}, [self] {
                                    if (self) self->ShowEndAdPanel();
                                  });
  MarkDefault(report);
  select->reportButton = report->node();
  // The label is looked up by its node name; if the button has no such child, reportLabel stays
  // empty.
  if (zv::Node* label = report->node()->FindChild("Text"))
    select->reportLabel = label->GetComponent<zv::Text>();

  // The more-apps strip sits beside the report button, under the list: it hides no entry,
  // and the selection's dims and offers are drawn over it.
  auto* strip = OnlineConfigMng::APPRecommend::MultiAppRecommend_FloatingPanel::CreateIn(bottom);
  strip->node()->SetAnchoredPosition({LevelSelect::kStripX, kBannerHeight * 0.5f});
  select->floatingAppRecommendPanel = strip;

  BuildEndAdPanel(select, n);
  // Made hidden: the game manager shows it when the player gets here.
  n->SetActive(false);
  return select;
}

}  // namespace screen_layouts
