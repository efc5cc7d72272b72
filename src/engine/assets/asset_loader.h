#pragma once

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/text_asset.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/sprite.h"
#include "engine/scene/node.h"

namespace zv {

// How each kind of asset is found by its path and loaded:
//   Node       a template registered with zv::Templates under the path;
//   TextAsset  a file in the content folder ("levels/data.json"; ".json" or ".txt" may be
//              left off);
//   Sprite     an image in the asset folder ("art/diamond"; ".png" may be left off);
//   AudioClip  a sound in the asset folder ("sounds/click"; ".wav" may be left off).
// Exists answers without loading; Load returns nullptr (logged) when the asset exists
// but cannot be read.
template <typename T>
struct AssetLoader;

template <>
struct AssetLoader<Node> {
  static bool Exists(std::string_view path);
  static std::shared_ptr<Node> Load(std::string_view path);
};

template <>
struct AssetLoader<TextAsset> {
  static bool Exists(std::string_view path);
  static std::shared_ptr<TextAsset> Load(std::string_view path);
};

template <>
struct AssetLoader<Sprite> {
  static bool Exists(std::string_view path);
  static std::shared_ptr<Sprite> Load(std::string_view path);
};

template <>
struct AssetLoader<AudioClip> {
  static bool Exists(std::string_view path);
  static std::shared_ptr<AudioClip> Load(std::string_view path);
};

// The existing file a path names under a root, trying the extensions in turn when the
// path as given is not a file; empty when there is none.
std::string FindAssetFile(const std::string& root, std::string_view path,
                          std::initializer_list<std::string_view> extensions);

}  // namespace zv
