/*
 * Assembles the game's scene in code: a canvas whose UI root holds the logo and panels, a world
 * node, an online-config node and the manager node. The panel builders each create a node, add its
 * component, connect the buttons to that component and return it. BuildMainScene stores the
 * results in GameManager, which is how the manager reaches the screens. Button callbacks capture a
 * zv::Handle and test it before calling through it. The manager's fields are filled while its node
 * is still outside the scene, because entering the scene starts it.
 */
#include "core/main_scene.h"

#include <memory>

#include "core/coming_soon_level.h"
#include "core/game_manager.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "online/interface_to_online_config_mng.h"
#include "services/canvas_fix.h"
#include "services/mutilang_manager.h"
#include "ui/common_game_ui.h"
#include "ui/cout_down_ui.h"
#include "ui/end_panel.h"
#include "ui/level_select.h"
#include "ui/level_teach.h"
#include "ui/text_dialogue.h"
#include "ui/tips_panel.h"
#include "ui/title_panel.h"
#include "ui/ui_widgets.h"

namespace {

using namespace ui_widgets;

// The labels are looked up when the scene is built; the table is loaded by then.
std::string T(const char* key) {
  // The Chinese text passed in is itself the lookup key, so editing a literal below also changes
  // which table entry is asked for.
  return MutilangManager::GetMuti(key);
}

// The last argument of both panels is half their side, 210 for 420 and 150 for 300, so a new size
// needs a new value there too. Halo, Core and the letter share the centre (0, 180) and must move
// together.
zv::Node* BuildLogo(zv::Node* ui) {
  zv::Node* logo = Backdrop(ui, "LogoUI", kInk)->node();
  Panel(logo, "Halo", {0.0f, 180.0f}, {420.0f, 420.0f}, kAccent, 210.0f);
  Panel(logo, "Core", {0.0f, 180.0f}, {300.0f, 300.0f}, kPaper, 150.0f);
  Label(logo, "Mark", "Z", 220, {0.0f, 180.0f}, {300.0f, 300.0f}, kInk);
  Label(logo, "Name", "Zorvane", 120, {0.0f, -150.0f}, {900.0f, 160.0f}, kPaper);
  Label(logo, "Slogan", T("测测你超越了多少人类"), 48, {0.0f, -280.0f}, {900.0f, 80.0f}, kAccent);
  return logo;
}

// Starting a new game takes two buttons: NewGame on the title calls OnClickNew, and Yes in the
// dialog calls TitlePanel::NewGame. The dialog is built here as a child of the title's node.
TitlePanel* BuildTitle(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "TitlePanel", kPaper)->node();
  auto* title = n->AddComponent<TitlePanel>();
  zv::Handle<TitlePanel> self(title);
  Panel(n, "Badge", {0.0f, 520.0f}, {260.0f, 260.0f}, kAccent, 130.0f);
  Label(n, "Mark", "Z", 180, {0.0f, 520.0f}, {260.0f, 260.0f}, zv::Color::White());
  Label(n, "Name", "Zorvane", 130, {0.0f, 280.0f}, {1000.0f, 170.0f}, kInk);
  Label(n, "Subtitle", T("十五项测试，看看你超越了多少人类"), 44, {0.0f, 160.0f}, {1000.0f, 80.0f},
        kCalm);
  // The callback captures the handle by value, since the local variables of this builder are gone
  // by the time of a tap.
  title->newGame = TextButton(n, "NewGame", T("新游戏"), {0.0f, -160.0f}, {560.0f, 140.0f}, [self] {
    if (self) self->OnClickNew();
  });
  title->continueGame = TextButton(
      n, "Continue", T("继续"), {0.0f, -340.0f}, {560.0f, 140.0f},
      [self] {
        if (self) self->OnClickCntinue();
      },
      kCalm);
  // Starts empty; the component gets the label so that the text can be set later.
  title->version = Label(n, "Version", "", 32, {0.0f, -860.0f}, {1000.0f, 60.0f}, kCalm);

  // Black at 55% opacity dims the title behind the white box.
  zv::Node* confirm = Backdrop(n, "Confirm", zv::Color(0.0f, 0.0f, 0.0f, 0.55f))->node();
  zv::Node* box = Panel(confirm, "Box", {0.0f, 0.0f}, {860.0f, 520.0f}, zv::Color::White())->node();
  Label(box, "Question", T("开始新游戏将清除所有进度，确定吗？"), 46, {0.0f, 110.0f},
        {760.0f, 200.0f});
  TextButton(box, "Yes", T("确定"), {-190.0f, -150.0f}, {320.0f, 120.0f}, [self] {
    if (self) self->NewGame();
  });
  // No touches nothing but the dialog's visibility, so its callback needs a handle to the node and
  // not to TitlePanel.
  zv::Handle<zv::Node> confirmHandle(confirm);
  TextButton(
      box, "No", T("取消"), {190.0f, -150.0f}, {320.0f, 120.0f},
      [confirmHandle] {
        if (confirmHandle) confirmHandle->SetActive(false);
      },
      kCalm);
  // The dialog starts hidden, and title->confirm gives the component the node to switch on.
  confirm->SetActive(false);
  title->confirm = confirm;
  return title;
}

// Two tap areas, the shade and the text box, lead to the same OnClick, while Skip has its own
// handler, OnClickSkip.
TextDialogue* BuildDialogue(zv::Node* ui) {
  zv::Node* n = FillChild(ui, "TextDialogue");
  auto* dialogue = n->AddComponent<TextDialogue>();
  zv::Handle<TextDialogue> self(dialogue);
  // The whole screen takes the tap that moves the dialogue on.
  auto* shade = Backdrop(n, "Shade", zv::Color(0.0f, 0.0f, 0.0f, 0.35f));
  auto* tap = shade->node()->AddComponent<zv::Button>();
  // Without a transition the shade keeps its look when pressed; a tint on a button this large
  // would show across the whole screen.
  tap->transition = zv::Button::Transition::None;
  tap->AddListener([self] {
    if (self) self->OnClick();
  });
  zv::Node* box = Panel(n, "Box", {0.0f, -560.0f}, {1000.0f, 520.0f}, kPaper)->node();
  // Equal minimum and maximum anchors at the centre keep the box at its fixed size, 560 units
  // below the middle, however large the parent is.
  box->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  // The box lies over the shade, so it gets a button of its own; otherwise a tap on the text might
  // not move the dialogue on.
  auto* boxTap = box->AddComponent<zv::Button>();
  boxTap->transition = zv::Button::Transition::None;
  boxTap->AddListener([self] {
    if (self) self->OnClick();
  });
  dialogue->text =
      Label(box, "Text", "", 46, {0.0f, 20.0f}, {900.0f, 400.0f}, kInk, zv::TextAnchor::UpperLeft);
  Label(box, "Hint", T("点击继续"), 30, {300.0f, -215.0f}, {300.0f, 50.0f}, kCalm,
        zv::TextAnchor::MiddleRight);
  TextButton(
      n, "Skip", T("跳过"), {400.0f, 860.0f}, {200.0f, 90.0f},
      [self] {
        if (self) self->OnClickSkip();
      },
      kCalm);
  return dialogue;
}

// No level entries are created here. The heading and both buttons sit under Content, which the
// component receives as select->content.
LevelSelect* BuildLevelSelect(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "LevelSelect", kPaper)->node();
  auto* select = n->AddComponent<LevelSelect>();
  zv::Handle<LevelSelect> self(select);
  zv::Node* content = FillChild(n, "Content");
  select->content = content;
  Label(content, "Title", T("选择测试"), 80, {0.0f, 820.0f}, {1000.0f, 120.0f}, kInk);
  TextButton(content, "Report", T("最终报告"), {-240.0f, -800.0f}, {420.0f, 120.0f}, [self] {
    if (self) self->ShowEndAdPanel();
  });
  TextButton(
      content, "Close", T("返回标题"), {240.0f, -800.0f}, {420.0f, 120.0f},
      [self] {
        if (self) self->Close();
      },
      kCalm);
  return select;
}

// Name and description start empty and are handed to the component, so one panel can introduce
// different levels. Back is placed outside the card, on the panel itself.
LevelTeach* BuildLevelTeach(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "LevelTeach", kPaper)->node();
  auto* teach = n->AddComponent<LevelTeach>();
  zv::Handle<LevelTeach> self(teach);
  zv::Node* card = Panel(n, "Card", {0.0f, 80.0f}, {920.0f, 1100.0f}, zv::Color::White())->node();
  teach->levelName = Label(card, "LevelName", "", 72, {0.0f, 420.0f}, {840.0f, 120.0f});
  teach->description = Label(card, "Description", "", 44, {0.0f, 60.0f}, {800.0f, 500.0f}, kCalm);
  TextButton(card, "Play", T("开始测试"), {0.0f, -330.0f}, {560.0f, 140.0f}, [self] {
    if (self) self->OnClickPlay();
  });
  TextButton(
      n, "Back", T("返回"), {0.0f, -720.0f}, {360.0f, 110.0f},
      [self] {
        if (self) self->Close();
      },
      kCalm);
  return teach;
}

// The "3" is only the initial text; the component holds both labels to change them. No button is
// added, so this builder gives the player no way to cancel the countdown.
CoutDownUI* BuildCountdown(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "CoutDownUI", zv::Color(0.17f, 0.18f, 0.26f, 0.85f))->node();
  auto* countdown = n->AddComponent<CoutDownUI>();
  Panel(n, "Ring", {0.0f, 120.0f}, {360.0f, 360.0f}, kAccent, 180.0f);
  countdown->timeText =
      Label(n, "Number", "3", 200, {0.0f, 120.0f}, {360.0f, 360.0f}, zv::Color::White());
  countdown->message = Label(n, "Message", "", 46, {0.0f, -200.0f}, {900.0f, 200.0f}, kPaper);
  return countdown;
}

// The texts are fixed when the scene is built, and Close is the one component method connected
// here.
EndPanel* BuildEndPanel(zv::Node* ui) {
  zv::Node* n = Backdrop(ui, "EndPanel", kPaper)->node();
  auto* end = n->AddComponent<EndPanel>();
  zv::Handle<EndPanel> self(end);
  Label(n, "Title", T("最终报告"), 80, {0.0f, 600.0f}, {1000.0f, 120.0f});
  Label(n, "Message", T("完成测试后，这里会汇总你的五项能力"), 44, {0.0f, 100.0f}, {900.0f, 300.0f},
        kCalm);
  TextButton(n, "Back", T("返回"), {0.0f, -700.0f}, {420.0f, 120.0f}, [self] {
    if (self) self->Close();
  });
  return end;
}

TipsPanel* BuildTips(zv::Node* ui) {
  zv::Node* n = Panel(ui, "TipsPanel", {0.0f, 600.0f}, {900.0f, 140.0f},
                      zv::Color(0.17f, 0.18f, 0.26f, 0.92f), 70.0f)
                    ->node();
  // The strip's image is taken out of hit testing so that it does not catch taps meant for the
  // panel beneath it.
  n->GetComponent<zv::Image>()->SetRaycastTarget(false);
  auto* tips = n->AddComponent<TipsPanel>();
  tips->text = Label(n, "Text", "", 44, {0.0f, 0.0f}, {860.0f, 120.0f}, zv::Color::White());
  // Switched off after the label is in place; the strip stays hidden until something activates its
  // node.
  n->SetActive(false);
  return tips;
}

}  // namespace

// Nodes are built under local owners and moved into the scene at the end. Moving an owner does not
// move the node, so the raw pointers stored in gm remain valid. The result is true on every path.
bool BuildMainScene(zv::Scene& scene) {
  auto canvasNode = zv::Node::CreateRect("Canvas");
  canvasNode->AddComponent<zv::Canvas>();
  zv::Node* ui = canvasNode->CreateRectChild("UIRoot");
  ui->AddComponent<CanvasFix>();

  auto managerNode = zv::Node::Create("GameManager");
  auto* gm = managerNode->AddComponent<GameManager>();
  // Authored assets, score curves and channel settings must be set before managerNode enters the
  // scene, as the manager starts up at that moment.
  gm->usefulAssets = UsefulAssets::LoadAuthored();
  gm->score2Percents = Score2Percent::LoadAuthored();
  gm->channel = ChannelConfig::ForThisRun();

  // The calls add children to UIRoot in this order, so they also fix the sibling order: uiSpeace
  // comes after the level select and before the remaining panels, and the tips strip comes last.
  gm->LogoUI = BuildLogo(ui);
  gm->levelSelect = BuildLevelSelect(ui);
  gm->uiSpeace = FillChild(ui, "uiSpeace");
  gm->levelTeach = BuildLevelTeach(ui);
  gm->textDialogue = BuildDialogue(ui);
  gm->titlePanel = BuildTitle(ui);
  gm->endPanel = BuildEndPanel(ui);
  gm->coutDownUI = BuildCountdown(ui);
  gm->tipsPanel = BuildTips(ui);

  auto world = zv::Node::Create("sceneSpeace");
  // Take the pointer before world is moved into the scene below; after the move the local owner is
  // empty.
  gm->sceneSpeace = world.get();
  auto online = zv::Node::Create("OnlineConfig");
  gm->interfaceToOnlineConfigMng = online->AddComponent<InterfaceToOnlineConfigMng>();

  scene.root()->AddChild(std::move(world));
  scene.root()->AddChild(std::move(canvasNode));
  scene.root()->AddChild(std::move(online));
  // Last: the manager boots when it enters the scene, with everything above in place.
  scene.root()->AddChild(std::move(managerNode));
  // This has to follow the manager's entry into the scene. A null levelSystem skips the
  // registration, and the scene still counts as built.
  if (gm->levelSystem) LevelObject_ComingSoon::RegisterMissing(*gm->levelSystem);
  return true;
}
