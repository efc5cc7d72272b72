/*
 * Tests which notices the panel lists, when it opens by itself and what its jump button does. A
 * test builds a manager from a notices document, opens the panel automatically or on request, and
 * reads rows, labels and body back from the node tree. Seen marks lie in the stored settings, not
 * in the manager, so Restart can play a later start against marks left earlier.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "online/feature_fixture.h"
#include "online/game_notice/show_game_notice.h"
#include "online/game_notice/show_game_notice_panel.h"

namespace online_test {
namespace {

using OnlineConfigMng::GameNotice::ShowGameNoticePanel;
using zv::platform::StoredSettings;

// Paths below the module's canvas, as Find expects them.
constexpr const char* kPanel = "ShowGameNoticePanel";
constexpr const char* kLabels = "ShowGameNoticePanel/Card/NoticeInfo/Labels/Content";
constexpr const char* kBody = "ShowGameNoticePanel/Card/NoticeInfo/BodyCard/Body/Content";
constexpr const char* kEnter = "ShowGameNoticePanel/Card/NoticeInfo/Enter";

class GameNoticeTest : public FeatureFixture {
 protected:
  // Version ranges in the notices are measured against installed, 1.2.3 unless a test says
  // otherwise.
  OnlineConfigMng::OnlineConfigManager* WithNotices(Json notices,
                                                    const std::string& installed = "1.2.3") {
    return Build({{OnlineConfigType::GameNotice, NoticesDoc(std::move(notices))}}, installed);
  }
  // What a new start of the app sees: a fresh manager over the same stored settings.
  void Restart(Json notices) {
    // The old canvas goes at once, so the scene does not hold the panels of two managers.
    if (built && built->onlineConfigCanvas)
      driver->scene().DestroyImmediate(built->onlineConfigCanvas->node());
    WithNotices(std::move(notices));
  }
  // Null until the panel has first been opened, so callers that use it directly must open it
  // before.
  ShowGameNoticePanel* Panel() const {
    zv::Node* n = Find(kPanel);
    return n ? n->GetComponent<ShowGameNoticePanel>() : nullptr;
  }
  // Reads the panel's own row list rather than the drawn labels; without a panel the result is
  // empty.
  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    if (auto* p = Panel())
      for (const auto& row : p->noticeShowList) titles.push_back(row.noticeHeader);
    return titles;
  }
  // Both openers need a manager, so WithNotices has to run first.
  void AutoOpen() { built->gameNotice->OpenShowGameNoticePanel_AutoOpen(); }
  void OnClick() { built->gameNotice->OpenShowGameNoticePanel_OnClick(); }
};

TEST_F(GameNoticeTest, AutomaticOpeningShowsEachNoticeOncePerDevice) {
  const Json notices{{"n1", Notice("一")}, {"n2", Notice("二")}};
  WithNotices(notices);
  AutoOpen();
  EXPECT_TRUE(Shown(kPanel));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"一", "二"}));
  EXPECT_EQ(Find(kLabels)->childCount(), 2u);
  EXPECT_EQ(TextOf(std::string(kLabels) + "/Label/Title"), "一");
  // The first notice is selected on opening; its body is the title followed by 的正文.
  EXPECT_EQ(TextOf(kBody), "一的正文");
  // Being listed is enough for the mark, without a click on the notice.
  EXPECT_EQ(StoredSettings::GetInt(ShowGameNoticePanel::SeenMarkKey("n1")), 1);
  // The same run: a second automatic opening shows the same rows again.
  Panel()->Close();
  AutoOpen();
  EXPECT_TRUE(Shown(kPanel));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"一", "二"}));
  // The next start: both are marked, so the panel closes at once.
  Restart(notices);
  AutoOpen();
  EXPECT_FALSE(Shown(kPanel));
  // Asked for, every notice in range shows again.
  OnClick();
  EXPECT_TRUE(Shown(kPanel));
  EXPECT_EQ(Titles(), (std::vector<std::string>{"一", "二"}));
}

// Opening on request sets the same marks, so after a restart the automatic opening finds nothing
// new.
TEST_F(GameNoticeTest, ANoticeSeenOnRequestNeverOpensByItself) {
  const Json notices{{"n1", Notice("一")}};
  WithNotices(notices);
  OnClick();
  Restart(notices);
  AutoOpen();
  EXPECT_FALSE(Shown(kPanel));
}

// The notice's key equals the name of a setting the game uses. Marking it as seen must write under
// another name and leave the player's value alone.
TEST_F(GameNoticeTest, DocumentKeysCannotOverwriteTheGamesSettings) {
  StoredSettings::SetString("PlayerID", "player-1");
  WithNotices(Json{{"PlayerID", Notice("一")}});
  AutoOpen();
  EXPECT_EQ(StoredSettings::GetString("PlayerID"), "player-1");
}

// The installed 1.2.3 lies above the maximum 0.9.0, so no notice is left. An automatic opening
// would close the panel; on request the player gets the empty view with its text.
TEST_F(GameNoticeTest, NothingInRangeOnRequestShowsTheEmptyView) {
  WithNotices(
      Json{{"old",
            Notice("旧", Json{{"版本范围", Json{{"最小版本", "0.1.0"}, {"最大版本", "0.9.0"}}}})}});
  OnClick();
  EXPECT_TRUE(Shown(kPanel));
  EXPECT_TRUE(Shown("ShowGameNoticePanel/Card/NoNotice"));
  EXPECT_FALSE(Shown("ShowGameNoticePanel/Card/NoticeInfo"));
  EXPECT_EQ(TextOf("ShowGameNoticePanel/Card/NoNotice/Text"), "现在没有公告");
}

// The case names say where the installed version lies in relation to the range.
struct RangeCase {
  const char* name;
  const char* minimum;
  const char* maximum;
  bool shown;
};

class NoticeVersionRange : public GameNoticeTest,
                           public ::testing::WithParamInterface<RangeCase> {};

// One empty end switches off the whole filter, not just that end: a maximum of 1.0.0 with an empty
// minimum still shows the notice to version 1.2.3.
TEST_P(NoticeVersionRange, BothEndsAreInclusiveAndAnEmptyEndIsNoFilter) {
  WithNotices(
      Json{{"n", Notice("一", Json{{"版本范围", Json{{"最小版本", GetParam().minimum},
                                                     {"最大版本", GetParam().maximum}}}})}});
  AutoOpen();
  EXPECT_EQ(Shown(kPanel), GetParam().shown);
}

// Above and Below miss the installed 1.2.3 by one in the last number, with a maximum of 1.2.2 and
// a minimum of 1.2.4.
INSTANTIATE_TEST_SUITE_P(Cases, NoticeVersionRange,
                         ::testing::Values(RangeCase{"Inside", "1.0.0", "2.0.0", true},
                                           RangeCase{"AtTheMaximum", "1.0.0", "1.2.3", true},
                                           RangeCase{"AtTheMinimum", "1.2.3", "2.0.0", true},
                                           RangeCase{"Above", "1.0.0", "1.2.2", false},
                                           RangeCase{"Below", "1.2.4", "2.0.0", false},
                                           RangeCase{"EmptyMinimum", "", "1.0.0", true},
                                           RangeCase{"EmptyMaximum", "9.0.0", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Walks through three notices: without a link, with link and caption, and with a link whose
// caption lacks the player's language.
TEST_F(GameNoticeTest, TheJumpButtonFollowsTheSelectedNoticesLink) {
  Json link{{"跳转URL", Json{{"URL", "https://forum.example.com/a"},
                             {"跳转按钮多语言", Json{{"cn", "去看看"}}}}}};
  Json noCaption{{"跳转URL", Json{{"URL", "https://forum.example.com/b"},
                                  {"跳转按钮多语言", Json{{"en", "Go"}}}}}};
  // The rows keep the order written here: plain is 0, link is 1, nocap is 2. Sorted by key, link
  // would come first and the indices below would be wrong.
  WithNotices(Json{{"plain", Notice("无链接")},
                   {"link", Notice("有链接", link)},
                   {"nocap", Notice("无标题", noCaption)}});
  AutoOpen();
  // Row 0 is selected on opening and has no link, so the button stays hidden.
  EXPECT_FALSE(Shown(kEnter));
  auto label = [&](int i) { return Find(kLabels)->child(static_cast<std::size_t>(i)); };
  label(1)->GetComponent<zv::Button>()->Click();
  EXPECT_EQ(TextOf(kBody), "有链接的正文");
  ASSERT_TRUE(Shown(kEnter));
  EXPECT_EQ(TextOf(std::string(kEnter) + "/Text"), "去看看");
  // Selected label grey with black text, the others black with white text.
  EXPECT_EQ(label(1)->GetComponent<zv::Image>()->color(),
            (zv::Color{183 / 255.0f, 183 / 255.0f, 183 / 255.0f, 1.0f}));
  EXPECT_EQ(label(0)->GetComponent<zv::Image>()->color(), zv::Color::Black());
  EXPECT_EQ(label(1)->child(1)->GetComponent<zv::Text>()->color(), zv::Color::Black());
  // The log line with address a shows that the button uses the selected row's link.
  Find(kEnter)->GetComponent<zv::Button>()->Click();
  EXPECT_TRUE(logs.HasInfo("Headless: link not opened: https://forum.example.com/a"));
  // The caption exists in English alone and the language is cn: the button still shows, with empty
  // text and no fallback to the other language.
  label(2)->GetComponent<zv::Button>()->Click();
  EXPECT_TRUE(Shown(kEnter));
  EXPECT_EQ(TextOf(std::string(kEnter) + "/Text"), "");
  // The selected label again changes nothing.
  Panel()->txt_Contents->SetText("不变");
  // The body was changed by hand just before. Selecting the row anew would write its real text
  // back, so the kept text proves that the click was ignored.
  label(2)->GetComponent<zv::Button>()->Click();
  EXPECT_EQ(TextOf(kBody), "不变");
  // Row 0 has no link, so its button could not be clicked; the direct call checks that the handler
  // reports this as an error.
  Panel()->OnClickEnter(0);
  EXPECT_TRUE(logs.HasError("索引为0的通知没有获取到URL，然而还在显示"));
}

// A link counts only with a web address. For other schemes the button stays hidden, and the error
// in the log names the address.
TEST_F(GameNoticeTest, LinksThatAreNotWebLinksGiveNoJumpButton) {
  auto linked = [](const char* url) {
    return Notice(url,
                  Json{{"跳转URL", Json{{"URL", url}, {"跳转按钮多语言", Json{{"cn", "打开"}}}}}});
  };
  WithNotices(Json{{"js", linked("javascript:alert(1)")}, {"file", linked("file:///etc/passwd")}});
  AutoOpen();
  for (int i = 0; i < 2; ++i) {
    Panel()->SelectNotice(i);
    EXPECT_FALSE(Shown(kEnter)) << i;
    // Called directly because the button is hidden; the handler has to cope without opening
    // anything.
    Panel()->OnClickEnter(i);
  }
  EXPECT_TRUE(logs.ErrorContaining("javascript:alert(1)"));
  EXPECT_TRUE(logs.ErrorContaining("file:///etc/passwd"));
  // Neither a refusal text nor the headless line may appear: the address is reported in an error
  // and not treated as a link to open.
  EXPECT_FALSE(logs.ErrorContaining("Link refused"));
  EXPECT_FALSE(logs.HasInfo("Headless: link not opened: javascript:alert(1)"));
  EXPECT_FALSE(logs.HasInfo("Headless: link not opened: file:///etc/passwd"));
}

TEST_F(GameNoticeTest, ANoticeWithoutThePlayersLanguageIsLeftOutUnmarked) {
  Json english = Notice("x");
  // Replaces the texts with English ones, while Build starts the manager with cn.
  english["多语言信息"] = Json{{"en", Json{{"时间", "t"}, {"标题", "English"}, {"正文", "b"}}}};
  WithNotices(Json{{"en-only", english}, {"cn", Notice("中文")}});
  AutoOpen();
  EXPECT_EQ(Titles(), std::vector<std::string>{"中文"});
  // A mark would make the notice count as seen although the player was not shown it.
  EXPECT_FALSE(StoredSettings::HasKey(ShowGameNoticePanel::SeenMarkKey("en-only")));
}

TEST_F(GameNoticeTest, TheNoticesButtonOfAGameScreenOpensOnRequest) {
  auto* button = driver->scene()
                     .root()
                     ->CreateChild("NoticeButton")
                     ->AddComponent<OnlineConfigMng::GameNotice::ShowGameNoticePanel_Button>();
  // No manager has been built yet, and the click must get through without one.
  button->OnClickNoticeButton();
  EXPECT_EQ(Find(kPanel), nullptr);
  WithNotices(Json{{"n1", Notice("一")}});
  // The button was made before the manager and is not told about it, so it has to look the manager
  // up at the click.
  button->OnClickNoticeButton();
  EXPECT_TRUE(Shown(kPanel));
}

}  // namespace
}  // namespace online_test
