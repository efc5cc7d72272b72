/*
 * Turns asset names into loaded objects, with one loader per asset type. Texts are searched for in
 * the content folder, sprites and sounds in the asset folder, each through FindAssetFile with its
 * own extensions, while nodes are built by Templates. For the file types Exists does the same
 * search as Load but does not open the file, so Load can still fail after it returned true.
 */
#include "engine/assets/asset_loader.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/assets/asset_roots.h"
#include "engine/assets/decoded_files.h"
#include "engine/core/log.h"
#include "engine/scene/templates.h"

namespace zv {
namespace fs = std::filesystem;

std::string FindAssetFile(const std::string& root, std::string_view path,
                          std::initializer_list<std::string_view> extensions) {
  std::string base = AssetRoots::Under(root, path);
  if (base.empty()) return {};
  // Passing an error code keeps is_regular_file from throwing; an error counts as not found.
  std::error_code ec;
  if (fs::is_regular_file(base, ec)) return base;
  for (std::string_view ext : extensions) {
    std::string candidate = base + std::string(ext);
    if (fs::is_regular_file(candidate, ec)) return candidate;
  }
  return {};
}

namespace {
std::string TextFile(std::string_view path) {
  return FindAssetFile(AssetRoots::ContentDir(), path, {".json", ".txt"});
}
std::string SpriteFile(std::string_view path) {
  return FindAssetFile(AssetRoots::AssetDir(), path, {".png", ".jpg"});
}
std::string SoundFile(std::string_view path) {
  return FindAssetFile(AssetRoots::AssetDir(), path, {".wav", ".ogg"});
}
}  // namespace

bool AssetLoader<Node>::Exists(std::string_view path) {
  return Templates::Has(path);
}

std::shared_ptr<Node> AssetLoader<Node>::Load(std::string_view path) {
  return Templates::Build(path);
}

bool AssetLoader<TextAsset>::Exists(std::string_view path) {
  return !TextFile(path).empty();
}

std::shared_ptr<TextAsset> AssetLoader<TextAsset>::Load(std::string_view path) {
  std::string file = TextFile(path);
  // Binary mode keeps line endings as stored, so a "\r" reaches whoever parses the text.
  std::ifstream in(file, std::ios::binary);
  if (file.empty() || !in) {
    Log::Errorf("cannot read text asset {}", path);
    return nullptr;
  }
  std::ostringstream text;
  text << in.rdbuf();
  auto asset = std::make_shared<TextAsset>();
  // Folder and extension are dropped, so "data/levels.json" is named "levels".
  asset->name = fs::path(file).stem().string();
  asset->text = std::move(text).str();
  return asset;
}

bool AssetLoader<Sprite>::Exists(std::string_view path) {
  return !SpriteFile(path).empty();
}

std::shared_ptr<Sprite> AssetLoader<Sprite>::Load(std::string_view path) {
  std::string file = SpriteFile(path);
  if (file.empty()) {
    Log::Errorf("cannot read sprite {}", path);
    return nullptr;
  }
  // The resolved file is passed on, so "a" and "a.png" ask for the same one.
  return DecodedFiles<Sprite>::Get(file, Sprite::LoadFile);
}

bool AssetLoader<AudioClip>::Exists(std::string_view path) {
  return !SoundFile(path).empty();
}

std::shared_ptr<AudioClip> AssetLoader<AudioClip>::Load(std::string_view path) {
  std::string file = SoundFile(path);
  if (file.empty()) {
    Log::Errorf("cannot read sound {}", path);
    return nullptr;
  }
  return DecodedFiles<AudioClip>::Get(file, AudioClip::LoadFile);
}

}  // namespace zv
