/*
 * Runs a two-panel puzzle as a loop: starting the level turns each panel's child nodes into cell
 * records and lays out the first puzzle, then a judged tap leads straight to the next. Both panels
 * share one index space, so a puzzle is a set of marked indices plus the single index whose marker
 * was taken off one side. That index is all a tap is compared with, and it changes only when a new
 * puzzle is laid out.
 */
#include "levels/find_different/level_object_find_different.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "levels/kit/difficulty_steps.h"
#include "services/expand.h"
#include "services/multilang_manager.h"

std::vector<FindDifferentObject> LevelObject_FindDifferent::InitChild(zv::Node* parent) {
  std::vector<FindDifferentObject> list;
  if (!parent) {
    zv::Log::Error("差异感知的面板节点不存在");
    return list;
  }
  // The listener keeps a handle and a plain index, since cell is a local copy and a tap may arrive
  // after the level is gone.
  zv::Handle<LevelObject_FindDifferent> self(this);
  for (std::size_t i = 0; i < parent->childCount(); ++i) {
    zv::Node* child = parent->child(i);
    FindDifferentObject cell;
    cell.go = child;
    cell.point = child->childCount() > 0 ? child->child(0) : nullptr;
    cell.index = static_cast<int>(i);
    if (auto* button = child->GetComponent<zv::Button>()) {
      const int index = cell.index;
      button->AddListener([self, index] {
        if (LevelObject_FindDifferent* level = self.get()) level->Click(index);
      });
    }
    list.push_back(cell);
  }
  return list;
}

int LevelObject_FindDifferent::CellCount() const {
  return static_cast<int>(std::min(leftList.size(), rightList.size()));
}

void LevelObject_FindDifferent::GameStart() {
  leftList = InitChild(left.get());
  rightList = InitChild(right.get());
  if (leftList.size() != rightList.size())
    zv::Log::Errorf("差异感知的两个面板格子数不同（{}和{}），只用前{}格", leftList.size(),
                    rightList.size(), CellCount());
  EnsureStep(configs, "差异感知");
  currentConfig = configs[0];
  LevelObject::GameStart();
  DoWhenNewLevel();
}

void LevelObject_FindDifferent::DoWhenNewLevel() {
  for (FindDifferentObject& cell : leftList) cell.SetMarked(false);
  for (FindDifferentObject& cell : rightList) cell.SetMarked(false);
  const int cells = CellCount();
  if (cells == 0) {
    zv::Log::Error("差异感知的面板没有格子");
    return;
  }
  // With no marker there would be no cell to find, with more than the cells no list to
  // draw them from.
  const int count = std::clamp(currentConfig.pointCount, 1, cells);
  if (count != currentConfig.pointCount)
    zv::Log::Errorf("差异感知的标记数{}不在1到{}之间，改为{}", currentConfig.pointCount, cells,
                    count);

  // Erasing each drawn index keeps the marked cells distinct. Both copies of a cell become
  // candidates, so with 3 marked cells one of 6 markers is removed and 5 remain visible.
  std::vector<int> list;
  for (int i = 0; i < cells; ++i) list.push_back(i);
  std::vector<FindDifferentObject*> candidates;
  for (int k = 0; k < count; ++k) {
    const int i = Expand::GetRandom(list, false);
    list.erase(std::find(list.begin(), list.end(), i));
    FindDifferentObject& l = leftList[static_cast<std::size_t>(i)];
    FindDifferentObject& r = rightList[static_cast<std::size_t>(i)];
    l.SetMarked(true);
    r.SetMarked(true);
    candidates.push_back(&l);
    candidates.push_back(&r);
    zv::Log::Info(fmt::format("{}   {}", i, cells));
  }
  FindDifferentObject* odd = Expand::GetRandom(candidates, false);
  odd->SetMarked(false);
  resoult = odd->index;
  zv::Log::Info(fmt::format("resoult{}", resoult));
}

void LevelObject_FindDifferent::Click(int index) {
  if (done || !start) return;
  if (index < 0 || index >= CellCount()) return;
  zv::Log::Info(fmt::format("click{}   {}", index, resoult));
  // This local hides the panel handle of the same name inside Click.
  const bool right = index == resoult;
  if (right) {
    clickAudio.Play();
    AddScore(3);
    ShowTip(MutilangManager::GetMuti("找到了！"));
  } else {
    clickErrorAudio.Play();
    AddTime(-5.0f);
    ShowTip(MutilangManager::GetMuti("不是这里，扣5秒"));
  }
  // Raised before the next puzzle is laid out, so listeners still find the judged markers and
  // resoult in place.
  OnJudged.Raise(index, right);
  NextConfig();
}

void LevelObject_FindDifferent::NextConfig() {
  AdvanceStep(configs, loopTime, configIndex, currentConfig);
  DoWhenNewLevel();
}

void LevelObject_FindDifferent::ShowTip(const std::string& text) {
  if (zv::Text* label = tipText.get()) label->SetText(text);
}
