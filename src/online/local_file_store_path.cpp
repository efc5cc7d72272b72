#include "online/local_file_store_path.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>

#include "platform/storage/data_paths.h"
#include "platform/storage/file_system.h"

namespace OnlineConfigMng {

namespace {
constexpr std::string_view kPlaceholder = "{0}";
// What is kept of a name too long for a file name, before its hash.
constexpr std::size_t kReadablePrefixBytes = 180;

// FNV-1a, 64 bits: stable across builds and machines, as a stored file's name must be.
std::uint64_t NameHash(std::string_view text) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (char c : text) {
    hash ^= static_cast<unsigned char>(c);
    hash *= 0x100000001b3ull;
  }
  return hash;
}

// The name as one file name. A name longer than a file name may be keeps a readable
// prefix and gains the hash of the whole name, so two apps that differ only past the cut
// never share an icon file.
std::string IconFileName(std::string_view appName) {
  std::string safe = zv::platform::FileSystem::SafeFileName(appName);
  if (safe.size() >= appName.size()) return safe;
  std::size_t cut = std::min(kReadablePrefixBytes, safe.size());
  while (cut > 0 && (static_cast<unsigned char>(safe[cut]) & 0xC0) == 0x80) --cut;
  safe.resize(cut);
  return safe + fmt::format("~{:016x}", NameHash(appName));
}
}  // namespace

const std::string& LocalFileStorePath::OnlineConfigRootPath() {
  static const std::string path = zv::platform::DataPaths::PersistentDataPath() + "/OnlineConfig/";
  return path;
}

const std::string& LocalFileStorePath::MultiAPPRecommend_IconPath() {
  static const std::string path = OnlineConfigRootPath() + "/MultiAppRecommend/{0}";
  return path;
}

std::string LocalFileStorePath::IconDirectory() {
  std::string dir = MultiAPPRecommend_IconPath();
  // The template must contain the placeholder, since erase throws when find returns npos.
  // "MultiAppRecommend/{0}" becomes "MultiAppRecommend/", with the final slash kept.
  dir.erase(dir.find(kPlaceholder), kPlaceholder.size());
  return dir;
}

std::string LocalFileStorePath::IconFilePath(std::string_view appName) {
  std::string path = MultiAPPRecommend_IconPath();
  path.replace(path.find(kPlaceholder), kPlaceholder.size(), IconFileName(appName));
  return path;
}

}  // namespace OnlineConfigMng
