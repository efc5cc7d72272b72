/*
 * Gets the rows from the manager and keeps them current as icons arrive, which can be after Show
 * has returned.
 */
#include "online/app_recommend/app_recommend_panel.h"

#include "online/app_recommend/app_entry.h"
#include "online/app_recommend/multi_app_recommend.h"
#include "online/online_config_manager.h"

namespace OnlineConfigMng::APPRecommend {

void AppRecommendPanel::Show(const PanelArgs& args) {
  OnlineConfigPanelBase::Show(args);
  OnlineConfigManager* manager = OnlineConfigManager::instance.get();
  if (appShowList.empty() && manager && manager->appRecommend) {
    // The callbacks can outlive the panel, so they hold a handle and do nothing once it is empty.
    zv::Handle<AppRecommendPanel> self(this);
    appShowList = manager->appRecommend->BuildShowList(
        [self](AppShowMessage app) {
          if (self) self->appShowList.push_back(std::move(app));
        },
        [self](const std::string& name, zv::SpritePtr icon) {
          if (!self) return;
          const bool kept =
              app_entry::ApplyIcon(self->appShowList, self->contentRectTrans.get(), name, icon);
          // With a row gone the shown entries no longer match the list; a hidden panel is left as
          // it is.
          if (!kept && self->node()->activeSelf()) self->Refill();
        });
  }
  Shown();
}

}  // namespace OnlineConfigMng::APPRecommend
