/*
 * Selects the notices that suit this player, lists them as labels and shows the chosen one with
 * its optional link. Show picks the open mode and calls RebuildList if the mode has changed; then
 * SetShow draws the rows and selects the first, or the panel closes or shows the empty page.
 * SelectNotice and the click handlers address rows by their index in noticeShowList, and
 * lastNoticeIndex remembers the current selection. RebuildList also writes the seen marks that
 * later automatic openings consult.
 */
#include "online/game_notice/show_game_notice_panel.h"

#include "engine/core/log.h"
#include "engine/scene/scene.h"
#include "engine/scene/templates.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/scroll_view.h"
#include "engine/ui/text.h"
#include "online/game_notice/show_game_notice.h"
#include "online/online_config_manager.h"
#include "online/online_config_sources.h"
#include "online/online_expand.h"
#include "online/online_widgets.h"
#include "platform/device/url_opener.h"
#include "platform/storage/stored_settings.h"

namespace OnlineConfigMng::GameNotice {

namespace {

using zv::platform::StoredSettings;

constexpr zv::Color kLabelSelected{183.0f / 255.0f, 183.0f / 255.0f, 183.0f / 255.0f, 1.0f};

// Returns a pointer into the map, or null when the name is missing, which lets a caller tell a
// missing text from an empty one.
const std::string* Entry(const std::map<std::string, std::string>& texts, const char* name) {
  auto it = texts.find(name);
  return it == texts.end() ? nullptr : &it->second;
}

// Gives null for a missing node, a child index out of range or a child without a Text, so callers
// need just one check.
zv::Text* ChildText(zv::Node* n, std::size_t index) {
  return n && index < n->childCount() ? n->child(index)->GetComponent<zv::Text>() : nullptr;
}

}  // namespace

std::string ShowGameNoticePanel::SeenMarkKey(const std::string& noticeKey) {
  return kSeenMarkPrefix + noticeKey;
}

void ShowGameNoticePanel::Show(const PanelArgs& args) {
  OnlineConfigPanelBase::Show(args);
  bool autoOpen = false;
  if (!args.empty())
    if (const bool* flag = std::any_cast<bool>(&args[0])) autoOpen = *flag;
  const OpenMethod method = autoOpen ? OpenMethod::AutoOpen : OpenMethod::OnClick;
  // lastOpenMethod starts as NULL_, so the first Show always builds the list. Opening again in the
  // same mode reuses the rows, while switching from AutoOpen to OnClick rebuilds them to bring
  // back notices already seen.
  if (method != lastOpenMethod) {
    RebuildList(autoOpen);
    lastOpenMethod = method;
  }
  // With nothing to list, an automatic opening closes at once so as not to bother the player,
  // whereas a player who asked gets the empty page.
  if (!noticeShowList.empty())
    SetShow();
  else if (autoOpen)
    Close();
  else
    ShowNoNotice();
}

void ShowGameNoticePanel::RebuildList(bool autoOpen) {
  noticeShowList.clear();
  // A rebuilt list always shows its first row afresh.
  lastNoticeIndex = -1;
  OnlineConfigManager* manager = OnlineConfigManager::instance.get();
  if (!manager || !manager->gameNotice) return;
  const int local = Expand::StringToNumberVersion(manager->appVersion);
  const std::string& language = manager->LocalLanguageId();
  for (const auto& [key, notice] : manager->gameNotice->NoticeInfos().noticesInfoDict) {
    // Marks are consulted for automatic openings only.
    if (autoOpen && StoredSettings::HasKey(SeenMarkKey(key))) continue;
    // The range applies only when both bounds are present and not empty; a single bound is
    // ignored. Both ends are inclusive: with bounds that convert to 10 and 12, versions 10 and 12
    // are kept and 13 is skipped.
    if (notice.minVersion && notice.maxVersion && !notice.minVersion->empty() &&
        !notice.maxVersion->empty()) {
      if (local > Expand::StringToNumberVersion(*notice.maxVersion) ||
          local < Expand::StringToNumberVersion(*notice.minVersion))
        continue;
    }
    auto texts = notice.multiLanguageInfoDict.find(language);
    const std::string* time =
        texts != notice.multiLanguageInfoDict.end() ? Entry(texts->second, "时间") : nullptr;
    // Each lookup depends on the one before, so texts is not dereferenced when the language is
    // missing, and a null body stands for any of the three being absent.
    const std::string* title = time ? Entry(texts->second, "标题") : nullptr;
    const std::string* body = title ? Entry(texts->second, "正文") : nullptr;
    if (!body) {
      // Not written for this player's language: left for a later document, not marked.
      zv::Log::Infof("公告{}没有语言{}的时间、标题或正文，不显示", key, language);
      continue;
    }
    // The empty URL is the sign for "no link": SelectNotice hides the button for such a row.
    NoticeShowMessage row{*time, *title, *body, {}, std::nullopt};
    if (notice.noticeURL && !notice.noticeURL->empty()) {
      row.noticeURL = OnlineConfigSources::CheckedLink(*notice.noticeURL, "公告跳转URL");
      auto caption = notice.multiLanguageURLButtonDict.find(language);
      if (caption != notice.multiLanguageURLButtonDict.end())
        row.noticeURLButtonText = caption->second;
    }
    noticeShowList.push_back(std::move(row));
    // Set in both modes, as soon as the row is listed and not when it is selected, so a notice
    // listed on request will not open the panel by itself later. Notices skipped above for their
    // version or language stay unmarked and can still appear.
    StoredSettings::SetInt(SeenMarkKey(key), 1);
  }
}

void ShowGameNoticePanel::SetShow() {
  // Both pages are switched each time, because an earlier ShowNoNotice may have left them the
  // other way round.
  if (noticeInfoGo) noticeInfoGo->SetActive(true);
  if (noNoticeGo) noNoticeGo->SetActive(false);
  zv::Node* content = leftLabelContent.get();
  if (!content || !infoPrefab) return;
  const std::size_t rows = noticeShowList.size();
  widgets::ResizeChildren(content, *infoPrefab, rows);
  zv::Handle<ShowGameNoticePanel> self(this);
  for (std::size_t i = 0; i < rows; ++i) {
    zv::Node* label = content->child(i);
    if (zv::Text* t = ChildText(label, 0)) t->SetText(noticeShowList[i].noticeTime);
    if (zv::Text* t = ChildText(label, 1)) t->SetText(noticeShowList[i].noticeHeader);
    if (auto* button = label->GetComponent<zv::Button>()) {
      const int index = static_cast<int>(i);
      // Rows can be reused from an earlier fill, so the listener is replaced; adding one would
      // stack handlers with old indices.
      button->ReplaceListeners([self, index] {
        if (self) self->SelectNotice(index);
      });
    }
  }
  SelectNotice(0);
}

void ShowGameNoticePanel::SelectNotice(int index) {
  // Selecting the current row again changes nothing, so the reader's scroll position is kept. That
  // is why a rebuilt list needs lastNoticeIndex at -1: otherwise row 0 of the new list could be
  // taken for the old one.
  if (index == lastNoticeIndex || index < 0 || index >= static_cast<int>(noticeShowList.size()))
    return;
  const NoticeShowMessage& row = noticeShowList[static_cast<std::size_t>(index)];
  if (scrollRect_Content) scrollRect_Content->SetNormalizedPosition({1.0f, 1.0f});
  if (txt_Contents) {
    zv::Node* n = txt_Contents->node();
    n->SetAnchoredPosition({n->anchoredPosition().x, 1.0f});
    txt_Contents->SetText(row.noticeContent);
    // The text node is the scrolled content: as tall as its text, at least the view.
    const float view = n->parent() ? n->parent()->size().y : 0.0f;
    // Measured after SetText, since the preferred height depends on the new text. In a view 1010
    // tall, text of 500 gives 1010 and text of 1200 gives 1240.
    n->SetSizeDelta({n->sizeDelta().x, std::max(view, txt_Contents->preferredHeight() + 40.0f)});
  }
  if (zv::Node* content = leftLabelContent.get()) {
    for (std::size_t i = 0; i < content->childCount(); ++i) {
      zv::Node* label = content->child(i);
      const bool selected = static_cast<int>(i) == index;
      if (auto* image = label->GetComponent<zv::Image>())
        image->SetColor(selected ? kLabelSelected : zv::Color::Black());
      // Children 0 and 1 are the date and the title; their colour is inverted against the label's
      // background to stay readable.
      for (std::size_t c = 0; c < 2; ++c)
        if (zv::Text* t = ChildText(label, c))
          t->SetColor(selected ? zv::Color::Black() : zv::Color::White());
    }
  }
  if (btn_ClickEnter) {
    if (row.noticeURL.empty()) {
      btn_ClickEnter->RemoveAllListeners();
      btn_ClickEnter->node()->SetActive(false);
    } else {
      if (zv::Text* caption = ChildText(btn_ClickEnter->node(), 0))
        caption->SetText(row.noticeURLButtonText.value_or(""));
      zv::Handle<ShowGameNoticePanel> self(this);
      // The handler carries the index, and OnClickEnter checks it against the list as it stands
      // when clicked.
      btn_ClickEnter->ReplaceListeners([self, index] {
        if (self) self->OnClickEnter(index);
      });
      btn_ClickEnter->node()->SetActive(true);
    }
  }
  lastNoticeIndex = index;
}

void ShowGameNoticePanel::OnClickEnter(int index) {
  const bool valid = index >= 0 && index < static_cast<int>(noticeShowList.size());
  if (valid && !noticeShowList[static_cast<std::size_t>(index)].noticeURL.empty()) {
    zv::platform::UrlOpener::Open(noticeShowList[static_cast<std::size_t>(index)].noticeURL);
    return;
  }
  zv::Log::Errorf("索引为{}的通知没有获取到URL，然而还在显示", index);
}

void ShowGameNoticePanel::ShowNoNotice() {
  if (noticeInfoGo) noticeInfoGo->SetActive(false);
  if (noNoticeGo) noNoticeGo->SetActive(true);
  OnlineConfigManager* manager = OnlineConfigManager::instance.get();
  if (!txt_NoNotice || !manager || !manager->gameNotice) return;
  const auto& texts = manager->gameNotice->NoticeInfos().noNoticeDict;
  auto it = texts.find(manager->LocalLanguageId());
  // The built-in text is used when the document has none for the player's language.
  txt_NoNotice->SetText(it != texts.end() ? it->second : "暂无公告");
}

void ShowGameNoticePanel_Button::OnClickNoticeButton() {
  OnlineConfigManager* manager = OnlineConfigManager::instance.get();
  // Goes through the on-request mode, so notices with a seen mark are listed too.
  if (manager && manager->gameNotice) manager->gameNotice->OpenShowGameNoticePanel_OnClick();
}

}  // namespace OnlineConfigMng::GameNotice
