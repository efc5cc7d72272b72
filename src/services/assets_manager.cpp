/*
 * Empties the shared cache, clearing temp because it points into it, and logs failed load starts.
 */
#include "services/assets_manager.h"

void AssetsManager::UnloadCache() {
  assetsCache.clear();
  temp = nullptr;
  tempObj.reset();
}

void AssetsManager::ReportFailedStart(const std::string& error, const std::string& path) {
  zv::Log::Error(error);
  zv::Log::Error(path);
  zv::Log::Error("请检查资源路径是否正确，或在编辑器中把资源组的运行模式切换为模拟模式");
}
