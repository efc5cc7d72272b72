#include "online/app_recommend/multi_app_recommend_list_panel.h"

#include <algorithm>

#include "online/app_recommend/app_entry.h"
#include "online/online_widgets.h"
#include "platform/device/url_opener.h"

namespace OnlineConfigMng::APPRecommend {

void MultiAppRecommend_ListPanel::SetShow(const AppShowMessage* firstAppMsg) {
  if (appShowList.empty()) {
    Close();
    return;
  }
  zv::Node* content = contentRectTrans.get();
  if (!content || !infoPrefab) return;
  // The tapped app first, then the others in list order; an app not among the rows
  // (it may have left the list) shows the list as it is.
  std::vector<const AppShowMessage*> order;
  // Apps are matched by appName, not by address, because the caller passes its own copy of the
  // app.
  const bool firstListed = firstAppMsg && std::any_of(appShowList.begin(), appShowList.end(),
                                                      [&](const AppShowMessage& a) {
                                                        return a.appName == firstAppMsg->appName;
                                                      });
  if (firstListed) order.push_back(firstAppMsg);
  // With A, B, C in the list and C tapped, order becomes C, A, B. The pointers refer into
  // appShowList, so the list must not change before the rows are filled.
  for (const AppShowMessage& app : appShowList)
    if (!firstListed || app.appName != firstAppMsg->appName) order.push_back(&app);
  widgets::ResizeChildren(content, *infoPrefab, order.size());
  zv::Handle<MultiAppRecommend_ListPanel> self(this);
  for (std::size_t i = 0; i < order.size(); ++i) {
    // The URL is copied into the handler because order is gone by the time a row is tapped.
    app_entry::Fill(content->child(i), *order[i], [self, url = order[i]->appDownloadURL] {
      if (self) self->OnClickApp(url);
    });
  }
}

void MultiAppRecommend_ListPanel::OnClickApp(const std::string& appDownloadURL) {
  zv::platform::UrlOpener::Open(appDownloadURL);
}

}  // namespace OnlineConfigMng::APPRecommend
