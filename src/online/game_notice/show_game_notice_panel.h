#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/object.h"
#include "online/online_config_panel_base.h"

namespace zv {
class Button;
class Node;
class ScrollView;
class Text;
}  // namespace zv

namespace OnlineConfigMng::GameNotice {

// One row of the panel.
struct NoticeShowMessage {
  std::string noticeTime;
  std::string noticeHeader;
  std::string noticeContent;
  std::string noticeURL;
  std::optional<std::string> noticeURLButtonText;
};

// The notices: labels (date and title) on the left, the selected notice's text on the
// right, and a button that opens the notice's link when it has one.
class ShowGameNoticePanel : public OnlineConfigPanelBase {
 public:
  static constexpr const char* kPanelName = "ShowGameNoticePanel";
  // Seen marks in the stored settings are this prefix and the notice key, so that a
  // document's keys can never overwrite the game's own settings.
  static constexpr const char* kSeenMarkPrefix = "GameNoticeSeen_";

  enum class OpenMethod { NULL_ = 0, AutoOpen = 1, OnClick = 2 };

  zv::Handle<zv::Node> leftLabelContent;
  zv::Handle<zv::ScrollView> scrollRect_Content;
  zv::Handle<zv::Text> txt_Contents;
  zv::Handle<zv::Node> infoPrefab;
  zv::Handle<zv::Node> noticeInfoGo;
  zv::Handle<zv::Node> noNoticeGo;
  zv::Handle<zv::Text> txt_NoNotice;
  zv::Handle<zv::Button> btn_ClickEnter;
  std::vector<NoticeShowMessage> noticeShowList;
  OpenMethod lastOpenMethod = OpenMethod::NULL_;
  int lastNoticeIndex = -1;

  std::string_view PanelClassName() const override { return kPanelName; }
  // args[0]: true when the title screen opens the panel by itself.
  void Show(const PanelArgs& args) override;
  void SetShow();
  void ShowNoNotice();
  void OnClickEnter(int index);
  // Selects row i (the label's click).
  void SelectNotice(int index);

  static std::string SeenMarkKey(const std::string& noticeKey);
  static std::shared_ptr<zv::Node> BuildTemplate();

 private:
  void RebuildList(bool autoOpen);
};

// A button of the game's own screens that opens the notices on request.
class ShowGameNoticePanel_Button : public zv::Component {
 public:
  void OnClickNoticeButton();
};

}  // namespace OnlineConfigMng::GameNotice
