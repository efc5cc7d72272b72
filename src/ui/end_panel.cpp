/*
 * Turns saved level results into five attribute values and runs the report that presents them.
 * Show computes scores and tested once, then starts the reveal routine; each press of Next runs it
 * again for the following attribute, and the run after the fifth fills the summary page instead.
 * The vectors scores and tested, indexed alike, feed the chart, the title, the share text and the
 * share card, so all of them agree. revealHandle and the locked Next button together keep two
 * reveals from overlapping.
 */
#include "ui/end_panel.h"

#include <array>
#include <cmath>
#include <string_view>

#include "core/game_manager.h"
#include "core/score_to_rank.h"
#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/render/display.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic_tweens.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "online/interface_to_online_config_mng.h"
#include "platform/device/clipboard.h"
#include "platform/device/saved_file.h"
#include "platform/device/url_opener.h"
#include "platform/storage/data_paths.h"
#include "sdk/ad_manager.h"
#include "sdk/statistical_sdk_manager.h"
#include "services/expand.h"
#include "services/multilang_manager.h"
#include "ui/game_manager_screens.h"
#include "ui/native_share_android.h"
#include "ui/radar_map.h"
#include "ui/share_card.h"
#include "ui/tips_panel.h"

namespace {

constexpr std::array<std::string_view, 4> kChallenges{"你敢来挑战我吗", "你也来试试", "你也来玩吧",
                                                      "你也看看你的能力值吧"};

// Runs a capture of the screen with the tip box out of the picture: the picture is what
// players post, and the last tip is not part of the report.
template <typename F>
auto WithoutTip(F capture) {
  // The tip's alpha is put back as soon as capture returns, so capture has to take its picture
  // before returning. It must also return a value, which is passed on to the caller. With no tip
  // panel or no group on it, the capture simply runs.
  GameManagerScreens* screens = GameManagerScreens::Current();
  zv::CanvasGroup* tip = screens && screens->tipsPanel
                             ? screens->tipsPanel->node()->GetComponent<zv::CanvasGroup>()
                             : nullptr;
  const float alpha = tip ? tip->alpha() : 0.0f;
  if (tip) tip->SetAlpha(0.0f);
  auto result = capture();
  if (tip) tip->SetAlpha(alpha);
  return result;
}

// A list that is too short reads as 0 here, while TestedAt below takes a missing entry as tested.
float ValueAt(const std::vector<float>& values, std::size_t i) {
  return i < values.size() ? values[i] : 0.0f;
}

bool TestedAt(const std::vector<bool>& tested, std::size_t i) {
  return i >= tested.size() || tested[i];
}

}  // namespace

int EndPanel::Percent(float value) {
  return ScoreToRank::WholePercent(value);
}

// The comparisons are strict, so exactly 0.85 is grade 3. The two scales differ on purpose of use:
// 0.82 is grade 3 in the reveal but 4 in the summary, and 0.35 is 2 in the reveal but 1 in the
// summary.
int EndPanel::RevealGrade(float value) {
  if (value > 0.85f) return 4;
  if (value > 0.6f) return 3;
  if (value > 0.3f) return 2;
  return 1;
}

int EndPanel::SummaryGrade(float value) {
  if (value > 0.8f) return 4;
  if (value > 0.6f) return 3;
  if (value > 0.4f) return 2;
  return 1;
}

// The name is fixed, so every screenshot goes to the same path.
std::string EndPanel::ScreenshotPath() {
  return zv::platform::DataPaths::PersistentDataPath() + "/" + kScreenshotFile;
}

void EndPanel::ShowTip(const std::string& text) {
  if (GameManagerScreens* screens = GameManagerScreens::Current(); screens && screens->tipsPanel)
    screens->tipsPanel->Show(text);
}

std::vector<std::vector<std::string>> EndPanel::AttributeLevels() {
  std::vector<std::vector<std::string>> names(kAttributeCount);
  GameManager* gm = GameManager::instance.get();
  // Without a catalogue the five lists stay empty; Show then gets a score of 0 and untested for
  // each attribute.
  if (!gm || !gm->levelSystem) return names;
  const LevelSystem::Groups groups = gm->levelSystem->GroupByType(kAttributeCount);
  for (std::size_t k = 0; k < kAttributeCount; ++k)
    for (const LevelConfig* level : groups[k]) names[k].push_back(level->levelName);
  return names;
}

float EndPanel::GetScore(std::span<const std::string> levelKeys) const {
  // An empty list returns here, before the division by its size below.
  if (levelKeys.empty()) return 0.0f;
  GameManager* gm = GameManager::instance.get();
  LevelSystem* catalogue = gm ? gm->levelSystem.get() : nullptr;
  float sum = 0.0f;
  for (const std::string& name : levelKeys) {
    int score = 0;
    // A name missing from the catalogue is logged and converted as score 0, and it still counts in
    // the divisor. Display percents of 0.9, 0.6 and 0.3 give 1.8 / 3 = 0.6.
    if (LevelItem* item = catalogue ? catalogue->GetItemByName(name) : nullptr)
      score = item->saveData.score;
    else
      zv::Log::Errorf("关卡目录里没有{}，按0分计算", name);
    sum += ScoreToRank::GetDisplayPercent(name, score);
  }
  return sum / static_cast<float>(levelKeys.size());
}

bool EndPanel::AnyPlayed(std::span<const std::string> levelKeys) const {
  GameManager* gm = GameManager::instance.get();
  LevelSystem* catalogue = gm ? gm->levelSystem.get() : nullptr;
  for (const std::string& name : levelKeys) {
    const LevelItem* item = catalogue ? catalogue->GetItemByName(name) : nullptr;
    // Either a play or a pass is enough. One such level marks the whole attribute as tested,
    // though the mean in GetScore still covers all its levels.
    if (item && (item->saveData.playCount > 0 || item->saveData.isPass)) return true;
  }
  return false;
}

void EndPanel::Show() {
  node()->SetActive(true);
  scores.assign(kAttributeCount, 0.0f);
  tested.assign(kAttributeCount, false);
  const std::vector<std::vector<std::string>> levels = AttributeLevels();
  for (std::size_t k = 0; k < kAttributeCount; ++k) {
    scores[k] = GetScore(levels[k]);
    tested[k] = AnyPlayed(levels[k]);
  }
  // The chart gets its own vector, starting at zero, so it shows only what has been revealed;
  // scores already holds the final values.
  scoresForShow.assign(kAttributeCount, 0.0f);
  if (radarMap) radarMap->SetData(scoresForShow, false);
  // A report opened again starts over instead of running two reveals at once.
  if (revealHandle) revealHandle->Stop();
  revealHandle.reset();
  // The routine increments the index before using it, so -1 makes the first run reveal attribute
  // 0.
  messageIndex = -1;
  revealHandle = zv::StartRoutine(this, ShowNextLevelMessage());
  if (downMessageCanvas) downMessageCanvas->SetAlpha(0.0f);
  // Names left visible by an earlier showing are hidden; each reveal turns its own back on.
  for (auto& label : levelNameText)
    if (label) label->node()->SetActive(false);
  if (anim) anim->Play(kIdleState);
  if (!isShowed) {
    isShowed = true;
    StatisticalSdkManager::OnEvent({"游戏完成度", "完成所有挑战"});
  }
  ADManager::HideBanner();
}

zv::Routine EndPanel::ShowNextLevelMessage() {
  ++messageIndex;
  // With five attributes the indexes 0 to 4 are reveals, and 5 builds the summary. This path
  // leaves revealHandle set, so OnClickNextButton starts nothing more until Show resets it.
  if (messageIndex > kAttributeCount - 1) {
    BuildSummary();
    co_return;
  }
  if (nextButton) nextButton->SetInteractable(false);
  if (downMessageSlider) downMessageSlider->SetValue(0.0f);
  showAudio.Play();
  // On the first reveal the area is already transparent, so the fade-out and its wait are skipped.
  if (downMessageCanvas && downMessageCanvas->alpha() != 0.0f) {
    zv::TweenAlpha(downMessageCanvas.get(), 0.0f, kFadeSeconds);
    co_await zv::WaitSeconds(kFadeSeconds);
  }
  const auto i = static_cast<std::size_t>(messageIndex);
  const std::string& key = levelKey[i];
  const std::string name = MutilangManager::GetMuti(key);
  // The area fades in on the new attribute at 0, not on the one it just faded out.
  if (downTitle) downTitle->SetText(MutilangManager::GetMuti("endpanelTitle", {name, "0"}));
  if (downDesc) downDesc->SetText("");
  if (downMessageCanvas) zv::TweenAlpha(downMessageCanvas.get(), 1.0f, kFadeSeconds);
  co_await zv::WaitSeconds(kFadeSeconds);

  const float v = ValueAt(scores, i);
  const bool known = TestedAt(tested, i);
  if (zv::Text* label = levelNameText[i].get()) {
    label->SetText(name);
    label->node()->SetActive(true);
    if (auto* group = label->node()->GetComponent<zv::CanvasGroup>()) {
      group->SetAlpha(0.0f);
      zv::TweenAlpha(group, 1.0f, kLabelFadeSeconds);
    }
  }
  // Corners not yet revealed keep their 0, so the chart grows by one attribute per run. The resize
  // only matters if the vector has another length; new entries start at 0.
  scoresForShow.resize(kAttributeCount, 0.0f);
  // An untested attribute stays at the chart's centre.
  scoresForShow[i] = known ? v : 0.0f;
  if (radarMap) radarMap->SetData(scoresForShow, true);
  if (zv::Slider* slider = downMessageSlider.get()) {
    // The tween holds a handle, not the raw pointer, and both callbacks test it, so a slider
    // destroyed in mid-count is left alone. The bar was set to 0 above and climbs from there.
    zv::Handle<zv::Slider> target(slider);
    zv::TweenTo<float>([target] { return target ? target->value() : 0.0f; },
                       [target](float x) {
                         if (target) target->SetValue(x);
                       },
                       known ? v : 0.0f, kCountSeconds)
        .SetTarget(slider);
  }
  if (!known) {
    if (downTitle) downTitle->SetText(name + " " + kUntested);
    if (downDesc) downDesc->SetText(MutilangManager::GetMuti("endpanelUntested", {name}));
  } else if (zv::Text* headline = downTitle.get()) {
    const int shown = Percent(v);
    zv::Handle<zv::Text> target(headline);
    zv::TweenFromTo<float>(0.0f, 1.0f, kCountSeconds, [target, name, shown](float t) {
      if (!target) return;
      // The final percent is scaled by progress and cut to a whole number: for 73, halfway gives
      // 36.5 and shows 36, and the end shows exactly 73.
      const auto count = static_cast<int>(std::trunc(static_cast<float>(shown) * t));
      target->SetText(MutilangManager::GetMuti("endpanelTitle", {name, std::to_string(count)}));
    }).SetTarget(headline);
  }
  // The comment's key is built from attribute and grade: 感知 at 0.7 is grade 3 and looks up
  // "desc_感知3".
  if (downDesc && known)
    downDesc->SetText(MutilangManager::GetMuti("desc_" + key + std::to_string(RevealGrade(v))));
  // Clearing the handle lets the next click start a run, but the button stays locked through the
  // wait below. That wait is as long as the count, so Next opens about when the numbers settle.
  revealHandle.reset();
  co_await zv::WaitSeconds(kNextLockSeconds);
  if (nextButton) nextButton->SetInteractable(true);
}

void EndPanel::BuildSummary() {
  for (std::size_t i = 0; i < kAttributeCount; ++i) {
    const float v = ValueAt(scores, i);
    const int grade = SummaryGrade(v);
    if (panel2Sliders[i]) panel2Sliders[i]->SetValue(TestedAt(tested, i) ? v : 0.0f);
    if (!TestedAt(tested, i)) {
      if (panel2Text[i])
        panel2Text[i]->SetText(std::string(kUntested) + "  <color=#AEAEAE><size=25>" +
                               MutilangManager::GetMuti("endpanelUntestedShort") +
                               "</size></color>");
      // The face is hidden here and shown again for tested attributes below, since a report opened
      // again may find the attribute tested by then.
      if (panel2Faces[i]) panel2Faces[i]->node()->SetActive(false);
      continue;
    }
    if (panel2Faces[i]) panel2Faces[i]->node()->SetActive(true);
    if (panel2Text[i])
      panel2Text[i]->SetText(
          MutilangManager::GetMuti("desc2_" + levelKey[i] + std::to_string(grade)) +
          "  <color=#AEAEAE><size=25>超越人类" + std::to_string(Percent(v)) + "%</size></color>");
    if (zv::Image* face = panel2Faces[i].get()) {
      // SummaryGrade returns 1 to 4, which stays inside the five-entry sprite and colour arrays.
      face->SetSprite(faseSprites[static_cast<std::size_t>(grade)]);
      face->SetColor(faceColors[static_cast<std::size_t>(grade)]);
    }
  }
  if (title) title->SetText(GetTitle(scores, tested));
  if (anim) anim->Play(kSummaryState);
  endAudio.Play();
}

std::string EndPanel::GetTitle(const std::vector<float>& scores) {
  // Treats every attribute as tested, so a 0 here pulls the mean down instead of being left out.
  return GetTitle(scores, std::vector<bool>(kAttributeCount, true));
}

std::string EndPanel::GetTitle(const std::vector<float>& scores, const std::vector<bool>& tested) {
  constexpr float kHigh = 0.8f;
  // An untested attribute is above no threshold and adds nothing to the mean.
  const auto value = [&](std::size_t i) {
    // -1 lies below every threshold, so one untested attribute is enough to rule out the all-high
    // title.
    return TestedAt(tested, i) ? ValueAt(scores, i) : -1.0f;
  };
  const float perception = value(0);
  const float intelligence = value(1);
  const float reaction = value(2);
  const float precision = value(3);
  const float speed = value(4);
  bool allHigh = true;
  bool anyHigh = false;
  bool allAboveHalf = true;
  float sum = 0.0f;
  std::size_t count = 0;
  for (std::size_t i = 0; i < kAttributeCount; ++i) {
    const float v = value(i);
    allHigh = allHigh && v > kHigh;
    anyHigh = anyHigh || v > kHigh;
    if (TestedAt(tested, i)) {
      allAboveHalf = allAboveHalf && v > 0.5f;
      sum += v;
      ++count;
    }
  }
  // Leaving here keeps the mean below from dividing by zero.
  if (count == 0) return MutilangManager::GetMuti("endpanelNoTitle");
  if (allHigh) return "五边形战士 天才";
  // The rules run from rarest to broadest, and the first match wins. With 0.9, 0.85, 0.5, 0.5, 0.5
  // the first two attributes decide the title, before the single strongest one is looked for.
  if (perception > kHigh && intelligence > kHigh) return "最强大脑";
  if (reaction > kHigh && precision > kHigh && speed > kHigh) return "超人身躯";
  if (anyHigh) {
    static constexpr std::array<const char*, kAttributeCount> kStrongest{
        "观察达人", "智力达人", "反应达人", "准确达人", "速度达人"};
    std::size_t best = 0;
    float max = 0.0f;
    for (std::size_t i = 0; i < kAttributeCount; ++i) {
      // A strict comparison keeps the earlier attribute on a tie. For 0.5, 0.85, 0.9, 0.4, 0.4 no
      // combined title fits and index 2 wins, giving 反应达人.
      if (value(i) > max) {
        max = value(i);
        best = i;
      }
    }
    return kStrongest[best];
  }
  const float mean = sum / static_cast<float>(count);
  // Tested values 0.6 and 0.7 are balanced. 0.75, 0.75 and 0.2 fail that test, but their mean of
  // about 0.57 makes them lopsided. A mean of 0.3 falls through to the last title.
  if (allAboveHalf) return "均衡而普通";
  if (mean > 0.5f) return "偏科而普通";
  if (mean < 0.1f) return "需要努力";
  return "普普通通";
}

std::string EndPanel::GetText() const {
  const auto p = [this](std::size_t k) { return std::to_string(Percent(ValueAt(scores, k))); };
  const std::string_view challenge =
      Expand::GetRandom(std::span<const std::string_view>(kChallenges), false);
  GameManager* gm = GameManager::instance.get();
  // Without a game manager the link is empty and the text ends at the invitation.
  const std::string shopLink = gm ? gm->channel.channeShopLink : std::string();
  std::string text;
  text += "我在<Zorvane>app中获得的称号 \n[";
  text += GetTitle(scores, tested);
  text += "]\n";
  text += challenge;
  text += "\n";
  // The lines keep their order; an untested attribute has none.
  const auto line = [&](std::size_t k, const char* name) {
    if (TestedAt(tested, k)) text += std::string(" ") + name + "超越全球" + p(k) + "%\n";
  };
  line(0, "感知");
  line(1, "智力");
  // Index 3 is written before index 2 here; the numbers follow the order of scores, not of the
  // lines.
  line(3, "精准");
  line(2, "反应");
  line(4, "速度");
  text += "\n";
  text += " 你也来试试吧" + shopLink;
  return text;
}

void EndPanel::OnClickNextButton() {
  // A held handle means a reveal is still running or the summary is already built; the click is
  // dropped in both cases.
  if (revealHandle) return;
  revealHandle = zv::StartRoutine(this, ShowNextLevelMessage());
}

void EndPanel::OnClickBack() {
  if (GameManager* gm = GameManager::instance.get()) gm->RestartGame();
}

void EndPanel::OnClickShare() {
  NativeShareAndroid& share = NativeShareAndroid::instance();
  // While a share is being processed its card content is left untouched; otherwise the card takes
  // the same scores and tested flags as the text.
  if (!share.isProcessing)
    share.cardContent =
        ShareCardContent{GetTitle(scores, tested), scores, tested, ShareCard::Today()};
  // On a desktop the share card is drawn as the request starts.
  const bool started = WithoutTip([&] { return share.ShareNative(GetText(), kShareTitle); });
  // No tip is shown if the share did not start, or if the platform has a share sheet of its own.
  if (!started || NativeShareAndroid::HasShareSheet()) return;
  // A desktop has no share sheet: tell the player where the text and the card went.
  const std::string& card = share.lastShareCard();
  // An empty card path means there is no card to name, so the tip mentions only the copied text.
  ShowTip(card.empty() ? MutilangManager::GetMuti("分享内容已复制到剪切板,粘贴到你要分享的平台吧!")
                       : MutilangManager::GetMuti("分享内容已复制，分享卡片已保存到") + " " + card);
}

void EndPanel::CopyText() {
  zv::platform::Clipboard::SetText(GetText());
  ShowTip(MutilangManager::GetMuti("分享内容已复制到剪切板,粘贴到你要分享的平台吧!"));
}

void EndPanel::OnClickForm() {
  if (GameManager* gm = GameManager::instance.get())
    zv::platform::UrlOpener::Open(gm->channel.channeForumlLink);
}

void EndPanel::OnClickStore() {
  if (GameManager* gm = GameManager::instance.get())
    zv::platform::UrlOpener::Open(gm->channel.channeShopLink);
}

void EndPanel::OnClickMoreGame() {
  GameManager* gm = GameManager::instance.get();
  InterfaceToOnlineConfigMng* online = gm ? gm->interfaceToOnlineConfigMng.get() : nullptr;
  // The list needs the downloaded documents; until they are there the player hears why.
  if (!online || !online->OpenAppRecommend_ListPanel())
    ShowTip(MutilangManager::GetMuti("更多游戏暂时打不开，请稍后再试"));
}

void EndPanel::ScreenShot() {
  const std::string file = ScreenshotPath();
  zv::Display& display = zv::Display::Instance();
  // A closed display skips the capture and ends in the same logged error and tip as a failed one.
  if (!display.isOpen() || !WithoutTip([&] { return display.Capture(file); })) {
    zv::Log::Errorf("截图保存失败：{}", file);
    ShowTip(MutilangManager::GetMuti("截图保存失败"));
    return;
  }
  ShowTip(MutilangManager::GetMuti("截图已保存到") + " " + zv::platform::SavedFile::Offer(file));
}
