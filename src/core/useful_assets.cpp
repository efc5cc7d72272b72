/*
 * Loads the three authored data texts into one struct; one that cannot be loaded is logged and
 * leaves its pointer null, so readers must check for that.
 */
#include "core/useful_assets.h"

#include "engine/assets/asset_store.h"
#include "engine/core/log.h"

namespace {
std::shared_ptr<zv::TextAsset> LoadText(const char* path) {
  auto asset = zv::AssetStore::Load<zv::TextAsset>(path);
  if (!asset) zv::Log::Errorf("找不到数据文件{}", path);
  return asset;
}
}  // namespace

UsefulAssets UsefulAssets::LoadAuthored() {
  UsefulAssets assets;
  assets.levelData = LoadText("levels.json");
  assets.langAsset = LoadText("language.json");
  assets.scoreAsset = LoadText("score_tables.txt");
  return assets;
}
