/*
 * Fills a strip with one entry per app and hands a tapped app to the list panel. With no apps,
 * SetShow closes the strip instead of leaving it empty.
 */
#include "online/app_recommend/multi_app_recommend_floating_panel.h"

#include "online/app_recommend/app_entry.h"
#include "online/app_recommend/multi_app_recommend_list_panel.h"
#include "online/online_config_manager.h"
#include "online/online_widgets.h"
#include "online/utilities/auto_scroll_view_horizontal.h"

namespace OnlineConfigMng::APPRecommend {

void MultiAppRecommend_FloatingPanel::SetShow() {
  if (appShowList.empty()) {
    Close();
    return;
  }
  zv::Node* content = contentRectTrans.get();
  if (!content || !infoPrefab) return;
  widgets::ResizeChildren(content, *infoPrefab, appShowList.size());
  zv::Handle<MultiAppRecommend_FloatingPanel> self(this);
  for (std::size_t i = 0; i < appShowList.size(); ++i) {
    // The row is looked up at the tap, because ApplyIcon can remove rows after this fill; an index
    // past the end does nothing.
    app_entry::Fill(content->child(i), appShowList[i], [self, i] {
      if (self && i < self->appShowList.size()) self->OnClickApp(self->appShowList[i]);
    });
  }
  if (autoScrollView) autoScrollView->totalItemNum = static_cast<int>(appShowList.size());
}

void MultiAppRecommend_FloatingPanel::OnClickApp(const AppShowMessage& appMsg) {
  OnlineConfigManager* manager = OnlineConfigManager::instance.get();
  if (!manager) return;
  // appMsg refers to a row of appShowList, so the callback keeps its own copy in case the list
  // changes before it runs. The pointer given to SetShow points into that copy and lasts no longer
  // than the callback.
  manager->uiManager->ShowUIPanel(
      MultiAppRecommend_ListPanel::kPanelName, [appMsg](OnlineConfigPanelBase* panel) {
        if (auto* list = dynamic_cast<MultiAppRecommend_ListPanel*>(panel)) list->SetShow(&appMsg);
      });
}

MultiAppRecommend_FloatingPanel* MultiAppRecommend_FloatingPanel::CreateIn(zv::Node* parent) {
  zv::Node* n = parent->AddChild(BuildTemplate());
  // Stays hidden until Show activates it.
  n->SetActive(false);
  return n->GetComponent<MultiAppRecommend_FloatingPanel>();
}

}  // namespace OnlineConfigMng::APPRecommend
