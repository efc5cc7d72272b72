/*
 * Reads the identifier file, accepts a well-formed value or else makes and stores a new one, then
 * caches the result. One mutex covers the whole sequence, so threads racing on the first call get
 * the same identifier.
 */
#include "platform/device/device_id.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <random>

#include "engine/core/log.h"
#include "platform/storage/data_paths.h"
#include "platform/storage/file_system.h"

namespace zv::platform {
namespace {

constexpr std::size_t kLength = 32;

bool WellFormed(const std::string& id) {
  return id.size() == kLength && std::all_of(id.begin(), id.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
         });
}

std::string MakeNew() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device entropy;
  std::string id;
  while (id.size() < kLength) {
    std::uint32_t bits = entropy();
    // Each draw gives eight digits, lowest four bits first (bits ending in 0x1F add "f", then
    // "1"), so four draws fill 32.
    for (int i = 0; i < 8 && id.size() < kLength; ++i, bits >>= 4) id.push_back(kHex[bits & 0xF]);
  }
  return id;
}

}  // namespace

std::string DeviceId::Get() {
  static std::mutex lock;
  static std::string cachedFor;
  static std::string cached;
  std::lock_guard guard(lock);
  const std::string path = DataPaths::PersistentDataPath() + "/device_id";
  // Keyed by path, so a changed data folder is read afresh.
  if (cachedFor == path) return cached;

  // A missing file becomes an empty string, which gets a new identifier without the damage
  // message.
  std::string id = FileSystem::ReadText(path).value_or("");
  while (!id.empty() && std::isspace(static_cast<unsigned char>(id.back()))) id.pop_back();
  if (!WellFormed(id)) {
    if (!id.empty()) Log::Errorf("Device identifier in {} is damaged; a new one is made", path);
    id = MakeNew();
    // Not kept on disk means a new identifier next start; the game goes on either way.
    FileSystem::WriteAtomic(path, id);
  }
  cachedFor = path;
  cached = id;
  return id;
}

}  // namespace zv::platform
