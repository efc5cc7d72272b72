/*
 * Builds the node trees of the two app panels, a small strip and a full-screen list. Both builders
 * create the root, add the panel component, lay out the visible parts, then store the scroll
 * content and a sample row in the panel's handles. The list's SetShow makes its rows from that
 * sample and returns without filling anything if either handle is unset.
 */
#include "engine/ui/back_handler.h"
#include "engine/ui/image.h"
#include "engine/ui/linear_layout_group.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "online/app_recommend/app_entry.h"
#include "online/app_recommend/multi_app_recommend_floating_panel.h"
#include "online/app_recommend/multi_app_recommend_list_panel.h"
#include "online/online_widgets.h"
#include "online/utilities/auto_scroll_view_horizontal.h"

namespace OnlineConfigMng::APPRecommend {

using namespace widgets;

namespace {
constexpr zv::Vec2 kStripSize{460.0f, 184.0f};
constexpr zv::Vec2 kStripEntry{440.0f, 118.0f};
constexpr zv::Vec2 kListCard{980.0f, 1500.0f};
constexpr zv::Vec2 kListEntry{900.0f, 190.0f};
}  // namespace

std::shared_ptr<zv::Node> MultiAppRecommend_FloatingPanel::BuildTemplate() {
  auto root = zv::Node::CreateRect(kPanelName);
  root->SetSizeDelta(kStripSize);
  auto* panel = root->AddComponent<MultiAppRecommend_FloatingPanel>();
  auto* face = root->AddComponent<zv::Image>();
  face->SetShape(zv::Shape::RoundedRect);
  face->SetCornerRadius(32.0f);
  face->SetColor(kCalm);
  Label(root.get(), "Caption", "更多好玩", 26, {0.0f, 62.0f}, {420.0f, 40.0f}, zv::Color::White(),
        zv::TextAnchor::MiddleLeft);
  // The view is 118 high and centred at -22, so it spans -81 to 37 and stays below the caption,
  // which spans 42 to 82. It has exactly the size of one entry, so one app fills it at a time.
  zv::Node* view = RectChild(root.get(), "Scroll", {0.0f, -22.0f}, kStripEntry);
  zv::ScrollView* scroll = Scroll(view, true);
  panel->contentRectTrans = scroll->content;
  panel->autoScrollView = view->AddComponent<Utilities::AutoScrollView_Horizontal>();
  zv::Node* prefabs = root->CreateRectChild("Prefabs");
  // The sample row lives under an inactive node, so it is kept for copying but never appears as a
  // row itself.
  prefabs->SetActive(false);
  panel->infoPrefab = app_entry::Build(prefabs, kStripEntry, false);
  return root;
}

std::shared_ptr<zv::Node> MultiAppRecommend_ListPanel::BuildTemplate() {
  auto root = zv::Node::CreateRect(kPanelName);
  root->SetFillParent();
  auto* panel = root->AddComponent<MultiAppRecommend_ListPanel>();
  zv::Handle<MultiAppRecommend_ListPanel> self(panel);
  Backdrop(root.get(), "Backdrop", kDim);
  zv::Node* card = Panel(root.get(), "Card", {0.0f, 0.0f}, kListCard, kPaper, 48.0f)->node();
  Label(card, "Title", "更多好玩的应用", 60, {0.0f, 650.0f}, {760.0f, 100.0f});
  zv::Button* close = CloseButton(card, [self] {
    if (self) self->Close();
  });
  zv::BackHandler::AddTo(root.get(), close);
  // With rows of 190 and gaps of 20, six rows take 1240 of the 1300 units; a seventh makes the
  // list scroll.
  zv::Node* view = RectChild(card, "Scroll", {0.0f, -50.0f}, {kListEntry.x, 1300.0f});
  zv::ScrollView* scroll = Scroll(view, false);
  scroll->content->GetComponent<zv::LinearLayoutGroup>()->spacing = 20.0f;
  panel->contentRectTrans = scroll->content;
  zv::Node* prefabs = root->CreateRectChild("Prefabs");
  prefabs->SetActive(false);
  panel->infoPrefab = app_entry::Build(prefabs, kListEntry, true);
  return root;
}

}  // namespace OnlineConfigMng::APPRecommend
