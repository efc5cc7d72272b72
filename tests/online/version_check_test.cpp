/*
 * Checks how the installed version is compared with the online version document and what the
 * update panel then offers. Build takes the documents and, if given, the installed version, and
 * returns the manager whose checkVer does the comparison. Its result is then held against the
 * panel's visibility, its buttons and the log. The last test pins the number form of a version,
 * which GetUpdateTexts takes as its argument.
 */
#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "online/feature_fixture.h"
#include "online/online_expand.h"
#include "online/version_update/check_version_update.h"
#include "online/version_update/check_version_update_panel.h"

namespace online_test {
namespace {

using OnlineConfigMng::Expand;
using OnlineConfigMng::VersionUpdate::CheckVersionUpdatePanel;

constexpr const char* kPanel = "CheckVersionUpdatePanel";

// The result is -1 when nothing is offered, 0 for an update that can be declined and 1 for a
// forced one.
struct VersionCase {
  const char* name;
  const char* installed;
  const char* latest;
  const char* minimum;
  int result;
};

// The TEST_F cases below use this class too. They have no parameter, so they must not call
// GetParam.
class VersionCheck : public FeatureFixture, public ::testing::WithParamInterface<VersionCase> {};

TEST_P(VersionCheck, ComparesTheInstalledVersionNumerically) {
  const VersionCase& c = GetParam();
  Json changes{{"1.2.0", "旧的"}, {"1.3.0", "新关卡"}, {"2.0.0", "大更新"}};
  auto* m = Build({{OnlineConfigType::OnlineVersion, VersionDoc(c.latest, c.minimum, changes)}},
                  c.installed);
  EXPECT_EQ(m->checkVer->CheckVersion(), c.result);
  EXPECT_EQ(Shown(kPanel), c.result >= 0);
  // The steps below need the panel, which is not shown for a negative result.
  if (c.result < 0) return;
  auto* panel = Find(kPanel)->GetComponent<CheckVersionUpdatePanel>();
  EXPECT_EQ(panel->mustUpdate, c.result == 1);
  EXPECT_EQ(panel->btn_DontUpdate->node()->activeSelf(), c.result == 0);
  panel->btn_Update->Click();
  // The headless platform logs the link instead of opening it, so this line shows that the click
  // reached the right address.
  EXPECT_TRUE(logs.HasInfo("Headless: link not opened: https://store.example.com/zorvane"));
  // A forced update keeps the game behind the panel.
  EXPECT_EQ(Shown(kPanel), c.result == 1);
}

// An installed version equal to the minimum is not forced; 1.2.3 against a minimum of 1.2.4 is. In
// the last case 1.9.9 counts as 1009009 and 1.10.0 as 1010000, though as text "1.10.0" would sort
// first.
INSTANTIATE_TEST_SUITE_P(
    Cases, VersionCheck,
    ::testing::Values(VersionCase{"Same", "1.2.3", "1.2.3", "1.0.0", -1},
                      VersionCase{"Newer", "1.3.0", "1.2.3", "1.0.0", -1},
                      VersionCase{"Older", "1.2.3", "1.3.0", "1.0.0", 0},
                      VersionCase{"MinimumEqualDoesNotForce", "1.2.3", "1.3.0", "1.2.3", 0},
                      VersionCase{"Forced", "1.2.3", "2.0.0", "1.2.4", 1},
                      VersionCase{"TenIsAboveNine", "1.9.9", "1.10.0", "1.0.0", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VersionCheck, ChangeTextsNewerThanTheInstalledOnesInDocumentOrder) {
  Json changes{{"1.2.0", "旧的"}, {"1.3.0", "新关卡"}, {"2.0.0", "大更新"}};
  auto* m = Build({{OnlineConfigType::OnlineVersion, VersionDoc("2.0.0", "1.0.0", changes)}});
  // Only entries above the given version are joined, so 1.2.0 drops out here. The next line shows
  // that an entry equal to it is left out as well.
  EXPECT_EQ(m->checkVer->GetUpdateTexts(Expand::StringToNumberVersion("1.2.3")), "新关卡\n大更新");
  EXPECT_EQ(m->checkVer->GetUpdateTexts(Expand::StringToNumberVersion("2.0.0")), "");
  EXPECT_EQ(m->checkVer->CheckVersion(), 0);
  EXPECT_EQ(TextOf("CheckVersionUpdatePanel/Card/UpdateText"), "新关卡\n大更新");
  // Not now closes the panel; a second check shows the same panel object again.
  zv::Node* first = Find(kPanel);
  first->GetComponent<CheckVersionUpdatePanel>()->OnClickDontUpdate();
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_EQ(m->checkVer->CheckVersion(), 0);
  EXPECT_EQ(Find(kPanel), first);
  EXPECT_TRUE(Shown(kPanel));
}

TEST_F(VersionCheck, NoEntryForThePlatformOffersNothing) {
  Json doc = Json::parse(VersionDoc("9.0.0", "9.0.0"));
  // Only the latest version loses its "test" entry. The minimum still asks for 9.0.0, yet without
  // a latest version no forced update is raised either.
  doc["最新版本"] = Json{{"Google", "9.0.0"}};
  doc["自定义参数"] = Json{{"活动", "开启"}, {"次数", 3}};
  auto* m = Build({{OnlineConfigType::OnlineVersion, doc.dump()}});
  EXPECT_EQ(m->checkVer->CheckVersion(), -1);
  EXPECT_FALSE(Shown(kPanel));
  // The number 3 in the document is kept as the text "3".
  EXPECT_EQ(m->checkVer->OnlineVersionInfos().customedParamDict.at("次数"), "3");
}

TEST(OnlineExpand, VersionTextsAndNumbers) {
  // Each part has three decimal digits: 1 * 1000000 + 10 * 1000 + 0.
  EXPECT_EQ(Expand::StringToNumberVersion("1.10.0"), 1010000);
  EXPECT_GT(Expand::StringToNumberVersion("1.10.0"), Expand::StringToNumberVersion("1.9.9"));
  EXPECT_EQ(Expand::NumberToStringVersion(2003004), "2.3.4");
  // A missing, empty, negative or non-numeric part makes the whole version 0, which is below every
  // well-formed version except 0.0.0.
  for (const char* bad : {"", "1.2", "a.b.c", "1..2", "-1.0.0"})
    EXPECT_EQ(Expand::StringToNumberVersion(bad), 0) << bad;
}

}  // namespace
}  // namespace online_test
