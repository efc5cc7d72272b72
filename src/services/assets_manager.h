#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>

#include "engine/assets/asset_store.h"
#include "engine/core/log.h"

// A callback taking the loaded asset.
template <typename T>
using OnAssetsLoaded = std::function<void(std::shared_ptr<T>)>;

// Loads assets by path through the engine's asset store and hands them to a callback on
// the main thread in a later frame, optionally keeping them in a cache keyed by asset
// type and path. T is zv::Node (templates), zv::AudioClip, zv::Sprite or zv::TextAsset.
class AssetsManager {
 public:
  // Loaded assets kept for reuse: asset type → path → asset.
  static inline std::map<std::type_index, std::map<std::string, std::shared_ptr<void>>> assetsCache;
  // The inner map and asset found by the last cache lookup.
  static inline std::map<std::string, std::shared_ptr<void>>* temp = nullptr;
  static inline std::shared_ptr<void> tempObj;

  // With cache set, an asset already cached for T under path is handed over at once;
  // otherwise the load starts and returns, and the callback comes in a later frame.
  // A path that names no asset is logged (what failed, the path, a hint) and the
  // callback is never called.
  template <typename T>
  static void LoadAssets(const std::string& path, OnAssetsLoaded<T> callback, bool cache = false) {
    if (cache) {
      if (auto inner = assetsCache.find(typeid(T)); inner != assetsCache.end()) {
        temp = &inner->second;
        if (auto hit = temp->find(path); hit != temp->end()) {
          tempObj = hit->second;
          if (callback) callback(std::static_pointer_cast<T>(tempObj));
          return;
        }
      }
    }
    std::string error;
    bool started = zv::AssetStore::TryLoadAsync<T>(
        path,
        [path, callback = std::move(callback), cache](std::shared_ptr<T> result) {
          if (callback) callback(result);
          // A failed load is not kept, so a later request tries the file again.
          if (cache && result) assetsCache[typeid(T)].try_emplace(path, std::move(result));
        },
        &error);
    if (!started) ReportFailedStart(error, path);
  }

  // Empties the cache; the assets live on as long as someone holds them.
  static void UnloadCache();

 private:
  static void ReportFailedStart(const std::string& error, const std::string& path);
};
