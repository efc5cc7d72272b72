#include "levels/find_diamond/find_diamond_config.h"

#include <algorithm>

#include "engine/assets/asset_store.h"
#include "engine/assets/text_asset.h"
#include "engine/core/log.h"

namespace {

constexpr const char* kTuningPath = "levels/find_diamond.json";

void Repair(FindDiamondConfig& step, std::size_t index) {
  if (step.diamondCount < 0 || step.diamondCount > 16) {
    zv::Log::Errorf("找钻石第{}档的钻石数{}不在0到16之间", index, step.diamondCount);
    step.diamondCount = std::clamp(step.diamondCount, 0, 16);
  }
  if (step.loopCount < 1) {
    zv::Log::Errorf("找钻石第{}档的轮数{}小于1", index, step.loopCount);
    step.loopCount = 1;
  }
  step.moveNumber = std::max(step.moveNumber, 0);
  step.pribilityTwoMove = std::clamp(step.pribilityTwoMove, 0, 100);
  step.showTime = std::max(step.showTime, 0.0f);
}

}  // namespace

FindDiamondTuning ParseFindDiamondTuning(std::string_view text) {
  FindDiamondTuning tuning =
      zv::platform::FromJsonText<FindDiamondTuning>(text).value_or(FindDiamondTuning{});
  for (std::size_t i = 0; i < tuning.configs.size(); ++i) Repair(tuning.configs[i], i);
  if (tuning.configs.empty()) {
    zv::Log::Error("找钻石没有难度配置，使用默认配置");
    tuning.configs.push_back(FindDiamondConfig{});
  }
  if (tuning.moveTime <= 0.0f) {
    zv::Log::Errorf("找钻石的滑动时间{}不大于0", tuning.moveTime);
    tuning.moveTime = FindDiamondTuning{}.moveTime;
  }
  return tuning;
}

FindDiamondTuning LoadFindDiamondTuning() {
  auto asset = zv::AssetStore::Load<zv::TextAsset>(kTuningPath);
  if (!asset) {
    zv::Log::Errorf("找不到找钻石的配置文件{}", kTuningPath);
    return ParseFindDiamondTuning("{}");
  }
  return ParseFindDiamondTuning(asset->text);
}
