/*
 * Turns the game notices JSON into NoticeInfo records and opens the notice panel in one of two
 * modes. Init has to run before the panel is shown, as the panel reads its rows from
 * NoticeInfos(). The mode travels as a single bool in the panel arguments: true for the automatic
 * opening, false for a request by the player.
 */
#include "online/game_notice/show_game_notice.h"

#include "online/game_notice/show_game_notice_panel.h"
#include "online/online_config_manager.h"

namespace OnlineConfigMng::GameNotice {

void ShowGameNotice::Init(const std::string& noticeText) {
  data_ = noticeText;
  ParseGameNoticeData();
}

void ShowGameNotice::ParseGameNoticeData() {
  // Cleared first, so that a second Init does not append its notices to the earlier ones.
  info_ = GameNoticesInfo{};
  DocumentReader doc("游戏公告", data_);
  const auto& all = doc.Object(doc.root(), "所有公告", "所有公告");
  for (auto it = all.begin(); it != all.end(); ++it) {
    // Each path names the member being read, for the error text; a notice with key A and a bad
    // lower bound is reported under 所有公告/A/版本范围/最小版本.
    const std::string path = "所有公告/" + it.key();
    // The reads below treat the member as an object, so they rely on Fail throwing rather than
    // returning.
    if (!it->is_object()) doc.Fail(path, "应为JSON对象的成员");
    NoticeInfo notice;
    if (const auto* range = doc.OptionalObject(*it, "版本范围", path + "/版本范围")) {
      notice.minVersion = doc.TextMember(*range, "最小版本", path + "/版本范围/最小版本");
      notice.maxVersion = doc.TextMember(*range, "最大版本", path + "/版本范围/最大版本");
    }
    // The link is optional, but once it is present its button captions are read with Object, not
    // OptionalObject.
    if (const auto* jump = doc.OptionalObject(*it, "跳转URL", path + "/跳转URL")) {
      notice.noticeURL = doc.TextMember(*jump, "URL", path + "/跳转URL/URL");
      const std::string captions = path + "/跳转URL/跳转按钮多语言";
      notice.multiLanguageURLButtonDict =
          doc.Map(doc.Object(*jump, "跳转按钮多语言", captions), captions);
    }
    const std::string infoPath = path + "/多语言信息";
    const auto& languages = doc.Object(*it, "多语言信息", infoPath);
    for (auto lang = languages.begin(); lang != languages.end(); ++lang) {
      const std::string langPath = infoPath + "/" + lang.key();
      if (!lang->is_object()) doc.Fail(langPath, "应为JSON对象的成员");
      notice.multiLanguageInfoDict[lang.key()] = doc.Map(*lang, langPath);
    }
    info_.noticesInfoDict.emplace_back(it.key(), std::move(notice));
  }
  info_.noNoticeDict =
      doc.Map(doc.Object(doc.root(), "暂无公告_多语言", "暂无公告_多语言"), "暂无公告_多语言");
}

void ShowGameNotice::OpenShowGameNoticePanel_AutoOpen() {
  if (OnlineConfigManager* manager = OnlineConfigManager::instance.get())
    manager->uiManager->ShowUIPanel(ShowGameNoticePanel::kPanelName, {}, {true});
}

void ShowGameNotice::OpenShowGameNoticePanel_OnClick() {
  if (OnlineConfigManager* manager = OnlineConfigManager::instance.get())
    manager->uiManager->ShowUIPanel(ShowGameNoticePanel::kPanelName, {}, {false});
}

}  // namespace OnlineConfigMng::GameNotice
