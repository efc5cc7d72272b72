/*
 * Collects the board's tiles from the scene and runs each trial as a routine. DoWhenNewLevel picks
 * random tiles, stores their indices in resoult in number order, shows them for a while and hides
 * the numbers again. Click then takes matching tiles off the front of resoult until it is empty or
 * a wrong tile is tapped. Both outcomes lead through NextConfigWait to the next trial, and
 * isShowing shuts out taps during the showing and that wait.
 */
#include "levels/memory/level_object_memory.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/focus_skip.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "levels/kit/difficulty_steps.h"
#include "services/expand.h"
#include "services/multilang_manager.h"

namespace {

constexpr zv::Color kWrongColor{1.0f, 0.2f, 0.2f, 1.0f};

void SetNumberShown(MemoryNumberObject& tile, bool on) {
  if (zv::Text* text = tile.text.get()) text->node()->SetActive(on);
}

void SetTileColor(MemoryNumberObject& tile, const zv::Color& color) {
  if (zv::Image* image = tile.image.get()) image->SetColor(color);
}

void SetTappable(MemoryNumberObject& tile, bool on) {
  if (zv::Button* button = tile.button.get()) button->SetInteractable(on);
}

}  // namespace

void LevelObject_Memory::Init(std::shared_ptr<LevelItem> item) {
  LevelObject::Init(std::move(item));
}

void LevelObject_Memory::GameStart() {
  numbers.clear();
  zv::Node* parent = numberParent.get();
  if (!parent) zv::Log::Error("瞬间记忆的方块父节点不存在");
  // The button listeners hold a handle and not a bare this, so a tap that comes after the level is
  // gone finds null and does nothing.
  zv::Handle<LevelObject_Memory> self(this);
  for (std::size_t i = 0; parent && i < parent->childCount(); ++i) {
    zv::Node* child = parent->child(i);
    MemoryNumberObject tile;
    tile.go = child;
    zv::Node* label = child->FindChild("Text (1)");
    tile.text = label ? label->GetComponent<zv::Text>() : nullptr;
    tile.image = child->GetComponent<zv::Image>();
    // The child's position equals its place in numbers, which lets Click and resoult use one index
    // for both.
    tile.index = static_cast<int>(i);
    tile.button = child->GetComponent<zv::Button>();
    if (zv::Button* button = tile.button.get()) {
      const int index = tile.index;
      button->AddListener([self, index] {
        if (LevelObject_Memory* level = self.get()) level->Click(index);
      });
    }
    numbers.push_back(tile);
  }
  LevelObject::GameStart();
  EnsureStep(configs, "瞬间记忆");
  currentConfig = configs[0];
  zv::StartRoutine(this, DoWhenNewLevel());
}

void LevelObject_Memory::OnUpdate() {
  LevelObject::OnUpdate();
  // While the numbers show (or a trial is being judged) the tiles ignore taps.
  if (zv::Node* parent = numberParent.get())
    if (auto* skip = parent->GetComponent<zv::FocusSkip>()) skip->SetEnabled(isShowing || done);
}

zv::Routine LevelObject_Memory::DoWhenNewLevel() {
  for (MemoryNumberObject& tile : numbers)
    if (zv::Node* node = tile.go.get()) node->SetActive(false);
  showAudio.Play();
  // The pointers stay valid because numbers is not resized while the tiles are being picked.
  std::vector<MemoryNumberObject*> list;
  for (MemoryNumberObject& tile : numbers) list.push_back(&tile);
  resoult.clear();

  // A trial without numbers could never end, and one with more numbers than tiles or
  // colours could not be drawn.
  const int most = static_cast<int>(std::min(numbers.size(), colors.size()));
  // With 16 tiles and 6 colours, a numberCount of 9 becomes 6 and 0 becomes 1. The inner min
  // lowers the lower bound to 0 when there are no tiles or colours, since std::clamp needs a lower
  // bound no higher than the upper one.
  const int count = std::clamp(currentConfig.numberCount, std::min(1, most), most);
  if (count != currentConfig.numberCount)
    zv::Log::Errorf("瞬间记忆的numberCount {}不在1到{}之间，改为{}", currentConfig.numberCount,
                    most, count);
  for (int b = 0; b < count; ++b) {
    MemoryNumberObject* tile = Expand::GetRandom(list, false);
    // Taking the tile out of the list keeps it from getting two numbers in one trial.
    list.erase(std::find(list.begin(), list.end(), tile));
    zv::Log::Info(std::to_string(tile->index));
    if (zv::Node* node = tile->go.get()) node->SetActive(true);
    SetNumberShown(*tile, true);
    if (zv::Text* text = tile->text.get()) text->SetText(std::to_string(b + 1));
    const zv::Color& color = colors[static_cast<std::size_t>(b)];
    SetTileColor(*tile, color);
    tile->oldColor = color;
    // Pushed in number order, so the front is the next tile to tap: picks 7, 2, 11 carry the
    // numbers 1, 2, 3, and a tap on 7 leaves 2, 11.
    resoult.push_back(tile->index);
    // Undoes the lock Click put on tiles tapped in an earlier trial.
    SetTappable(*tile, true);
  }
  isShowing = true;
  ShowTip(MutilangManager::GetMuti("记住数字的位置"));
  co_await zv::WaitSeconds(currentConfig.showTime);

  startAudio.Play();
  for (int index : resoult) {
    MemoryNumberObject& tile = numbers[static_cast<std::size_t>(index)];
    SetNumberShown(tile, false);
    // With the same white on each numbered tile, the colours give no hint of the order; Click
    // brings back oldColor on a right tap.
    SetTileColor(tile, zv::Color::White());
  }
  isShowing = false;
  ShowTip(MutilangManager::GetMuti("按1、2、3……的顺序点击"));
}

void LevelObject_Memory::Click(int index) {
  if (isShowing || done || !start || resoult.empty()) return;
  if (index < 0 || index >= static_cast<int>(numbers.size())) return;
  zv::Log::Info(fmt::format("click{}   {}", index, resoult.front()));
  MemoryNumberObject& tile = numbers[static_cast<std::size_t>(index)];
  if (index == resoult.front()) {
    clickAudio.Play();
    SetNumberShown(tile, true);
    SetTileColor(tile, tile.oldColor);
    // A second tap on a found tile would no longer match the front of resoult and would cost a
    // life.
    SetTappable(tile, false);
    resoult.erase(resoult.begin());
    if (!resoult.empty()) return;
    AddScore(1);
    clickAudio.Play();
    ShowTip(MutilangManager::GetMuti("全部正确！"));
    zv::StartRoutine(this, NextConfigWait(1.0f));
    return;
  }
  clickErrorAudio.Play();
  Hit(1.0f);
  SetTappable(tile, false);
  ShowTip(MutilangManager::GetMuti("顺序错了"));
  zv::StartRoutine(this, NextConfigWait(2.0f));
  // Shows the number the tile really had, in red: tapping the tile numbered 3 when 1 is due
  // reveals a red 3 during the two-second wait.
  SetNumberShown(tile, true);
  SetTileColor(tile, kWrongColor);
}

zv::Routine LevelObject_Memory::NextConfigWait(float waitTime) {
  // Stays set through the next showing, because only the end of DoWhenNewLevel clears it, so no
  // tap gets in between two trials.
  isShowing = true;
  co_await zv::WaitSeconds(waitTime);
  NextConfig();
}

void LevelObject_Memory::NextConfig() {
  AdvanceStep(configs, loopTime, configIndex, currentConfig);
  zv::StartRoutine(this, DoWhenNewLevel());
}

void LevelObject_Memory::ShowTip(const std::string& text) {
  if (zv::Text* label = tipText.get()) label->SetText(text);
}
