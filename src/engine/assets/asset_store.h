#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "engine/assets/asset_loader.h"

namespace zv {

// Loads assets by path (see AssetLoader for what a path names); a file is decoded once.
// Asynchronous loads complete on the main thread in a later frame than the request, after the
// frame's updates; a scene reset (Engine::Reset) drops the loads still pending, as their callers
// are gone with the scene.
class AssetStore {
 public:
  template <typename T>
  using Callback = std::function<void(std::shared_ptr<T>)>;

  // Starts loading the asset at path. Returns false, with the reason in *error and no
  // call back ever, when the path names no asset. A load that then fails (a file that
  // cannot be read) calls back with nullptr.
  template <typename T>
  static bool TryLoadAsync(std::string path, Callback<T> done, std::string* error = nullptr) {
    if (!AssetLoader<T>::Exists(path)) {
      if (error) *error = "no asset at path " + path;
      return false;
    }
    Enqueue([path = std::move(path), done = std::move(done)] {
      auto asset = AssetLoader<T>::Load(path);
      if (done) done(std::move(asset));
    });
    return true;
  }

  // As TryLoadAsync; a path that names no asset is logged as an error with the path.
  template <typename T>
  static void LoadAsync(std::string path, Callback<T> done) {
    std::string error;
    if (!TryLoadAsync<T>(std::move(path), std::move(done), &error)) LogMissing(error);
  }

  // Synchronous load ("resources"): the asset, or nullptr when the path names none
  // (callers report that in their own words).
  template <typename T>
  static std::shared_ptr<T> Load(std::string_view path) {
    if (!AssetLoader<T>::Exists(path)) return nullptr;
    return AssetLoader<T>::Load(path);
  }

  template <typename T>
  static bool Exists(std::string_view path) {
    return AssetLoader<T>::Exists(path);
  }

  // Loads requested and not yet delivered.
  static std::size_t pendingCount();

  // Image and sound files are decoded once and kept for the run; Release drops the
  // store's own references (what nodes still hold stays shared), so a later load of a
  // file nobody holds decodes it again.
  static void Release();
  // Image and sound files read from disk so far (a PNG's pixels are decoded when first
  // drawn, see Sprite).
  static std::uint64_t decodedFiles();

 private:
  static void Enqueue(std::function<void()> complete);
  static void LogMissing(const std::string& error);
};

}  // namespace zv
