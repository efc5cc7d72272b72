/*
 * Builds the node tree of the notice panel and connects its parts to the handles of
 * ShowGameNoticePanel. The card holds two alternative views, one with the labels, text and link
 * button, the other with a message for when there is no notice. Texts that depend on the notices
 * start empty, and the label sample is kept under an inactive node for the panel to copy.
 */
#include "engine/ui/back_handler.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "online/game_notice/show_game_notice_panel.h"
#include "online/online_widgets.h"

namespace OnlineConfigMng::GameNotice {

using namespace widgets;

namespace {

constexpr zv::Vec2 kCardSize{980.0f, 1480.0f};
constexpr zv::Vec2 kLabelSize{300.0f, 150.0f};
// Horizontal places of the two columns: labels 300 wide at -310 span -460 to -160, and the body
// card, 600 wide at 165, spans -135 to 465, which leaves a gap of 25 inside the 980-wide card.
constexpr float kLabelsX = -310.0f;
constexpr float kBodyX = 165.0f;
constexpr zv::Vec2 kBodySize{560.0f, 1010.0f};
constexpr float kViewsY = -10.0f;

// One notice label: a button on a plain image, date in child 0, title in child 1.
zv::Node* BuildLabel(zv::Node* parent) {
  zv::Image* face = Panel(parent, "Label", {0.0f, 0.0f}, kLabelSize, zv::Color::Black(), 22.0f);
  face->node()->AddComponent<zv::Button>()->transition = zv::Button::Transition::Tint;
  Label(face->node(), "Time", "", 28, {0.0f, 42.0f}, {270.0f, 44.0f}, zv::Color::White());
  zv::Text* title =
      Label(face->node(), "Title", "", 34, {0.0f, -18.0f}, {270.0f, 90.0f}, zv::Color::White());
  title->SetWrap(true);
  return face->node();
}

}  // namespace

std::shared_ptr<zv::Node> ShowGameNoticePanel::BuildTemplate() {
  auto root = zv::Node::CreateRect(kPanelName);
  root->SetFillParent();
  auto* panel = root->AddComponent<ShowGameNoticePanel>();
  zv::Handle<ShowGameNoticePanel> self(panel);
  Backdrop(root.get(), "Backdrop", kDim);
  zv::Node* card = Panel(root.get(), "Card", {0.0f, 0.0f}, kCardSize, kPaper, 48.0f)->node();
  Label(card, "Title", "游戏公告", 60, {0.0f, 640.0f}, {700.0f, 100.0f});
  // The click tests the handle first, so it does nothing once the panel is gone.
  zv::Button* close = CloseButton(card, [self] {
    if (self) self->Close();
  });
  zv::BackHandler::AddTo(root.get(), close);

  zv::Node* info = FillChild(card, "NoticeInfo");
  panel->noticeInfoGo = info;
  zv::Node* labels = RectChild(info, "Labels", {kLabelsX, kViewsY}, {kLabelSize.x, 1180.0f});
  zv::ScrollView* labelScroll = Scroll(labels, false);
  auto* column = labelScroll->content->GetComponent<zv::LinearLayoutGroup>();
  column->spacing = 16.0f;
  panel->leftLabelContent = labelScroll->content;

  // Raised by 85 to make room for the link button: the card is centred at 75 and 1050 high, so it
  // ends at -450, while the button's top edge is at -540.
  zv::Node* bodyCard = Panel(info, "BodyCard", {kBodyX, kViewsY + 85.0f},
                             {kBodySize.x + 40.0f, kBodySize.y + 40.0f}, zv::Color::White(), 28.0f)
                           ->node();
  zv::Node* body = RectChild(bodyCard, "Body", {0.0f, 0.0f}, kBodySize);
  body->AddComponent<zv::RectMask>();
  // Draws nothing, but gives drags an area to hit, since the text below is taken out of raycasts.
  body->AddComponent<zv::Image>()->SetColor(zv::Color::White().WithAlpha(0.0f));
  zv::Node* textNode = body->CreateRectChild("Content");
  // Anchored along the view's top edge with the pivot at the top, so a change of height moves the
  // lower end and the first line stays in place. The zero width delta means the full width of the
  // view.
  textNode->SetAnchors({0.0f, 1.0f}, {1.0f, 1.0f});
  textNode->SetPivot({0.5f, 1.0f});
  textNode->SetSizeDelta({0.0f, kBodySize.y});
  auto* text = textNode->AddComponent<zv::Text>();
  text->SetFontSize(38);
  text->SetColor(kInk);
  text->SetAlignment(zv::TextAnchor::UpperLeft);
  text->SetWrap(true);
  text->SetLineSpacing(1.3f);
  text->SetRaycastTarget(false);
  panel->txt_Contents = text;
  // Put together by hand because the text node itself is the content; the content that Scroll
  // creates carries a layout group for rows.
  auto* bodyScroll = body->AddComponent<zv::ScrollView>();
  bodyScroll->content = textNode;
  bodyScroll->horizontal = false;
  bodyScroll->movementType = zv::ScrollView::MovementType::Elastic;
  panel->scrollRect_Content = bodyScroll;

  // Caption and click action depend on the notice selected, so neither is set here.
  panel->btn_ClickEnter =
      TextButton(info, "Enter", "", {kBodyX, -600.0f}, {460.0f, 120.0f}, nullptr);

  zv::Node* empty = FillChild(card, "NoNotice");
  // A corner radius of 100 on a 200 square makes the badge a circle.
  Panel(empty, "Badge", {0.0f, 120.0f}, {200.0f, 200.0f}, kCalm, 100.0f);
  Label(empty, "Mark", "i", 110, {0.0f, 120.0f}, {200.0f, 200.0f}, zv::Color::White());
  panel->txt_NoNotice = Label(empty, "Text", "", 46, {0.0f, -80.0f}, {800.0f, 120.0f}, kCalm);
  // Starts hidden so that the two views, which cover the same card, do not overlap.
  empty->SetActive(false);
  panel->noNoticeGo = empty;

  zv::Node* prefabs = root->CreateRectChild("Prefabs");
  prefabs->SetActive(false);
  panel->infoPrefab = BuildLabel(prefabs);
  return root;
}

}  // namespace OnlineConfigMng::GameNotice
