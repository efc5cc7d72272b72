/*
 * Finds the content and asset folders on first request and keeps each answer for the rest of the
 * run, so later changes to the environment variables have no effect. SetContentDir replaces or
 * clears the content answer.
 */
#include "engine/assets/asset_roots.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "engine/core/log.h"

namespace zv {
namespace fs = std::filesystem;
namespace {

std::optional<std::string> gContent;
std::optional<std::string> gAssets;

std::string ExecutableDir() {
  char* base = SDL_GetBasePath();
  if (!base) return {};
  std::string dir = base;
  SDL_free(base);
  return dir;
}

std::string Find(const char* variable, const char* installed, const char* buildTree) {
  if (const char* env = std::getenv(variable); env && *env) return env;
  std::string exe = ExecutableDir();
  if (!exe.empty()) {
    std::error_code ec;
    fs::path candidate = fs::path(exe) / ".." / "share" / "zorvane" / installed;
    // The installed copy counts only if the folder exists; the environment and build tree paths
    // are returned unchecked.
    if (fs::is_directory(candidate, ec)) return fs::weakly_canonical(candidate, ec).string();
  }
  return buildTree;
}

// Said once, so a player or packager can see which copy of the data a run reads.
std::string Discover(const char* variable, const char* installed, const char* buildTree) {
  std::string dir = Find(variable, installed, buildTree);
  Log::Infof("Data: {} from {}", installed, dir);
  return dir;
}

}  // namespace

// The reference points into gContent, so it must not be kept across SetContentDir.
const std::string& AssetRoots::ContentDir() {
  if (!gContent) gContent = Discover("ZORVANE_CONTENT_DIR", "content", ZORVANE_CONTENT_DIR);
  return *gContent;
}

const std::string& AssetRoots::AssetDir() {
  if (!gAssets) gAssets = Discover("ZORVANE_ASSET_DIR", "assets", ZORVANE_ASSET_DIR);
  return *gAssets;
}

void AssetRoots::SetContentDir(std::string dir) {
  if (dir.empty())
    gContent.reset();
  else
    gContent = std::move(dir);
}

std::string AssetRoots::Under(const std::string& root, std::string_view relative) {
  // Judges the path by its text alone and does not look for the file. Whole parts are compared, so
  // "a..b/c" passes while "a/../b" is refused. The root name test catches drive-relative Windows
  // paths such as "C:x", which are not absolute.
  fs::path rel{std::string(relative)};
  if (relative.empty() || rel.is_absolute() || rel.has_root_name()) return {};
  for (const auto& part : rel)
    if (part == "..") return {};
  return (fs::path(root) / rel).string();
}

}  // namespace zv
