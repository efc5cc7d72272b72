#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace zv {

// Decoded files by their path, so each file is decoded once however many callers load
// it. The cache holds its own reference until Release; an asset still held elsewhere is
// handed out again without decoding even after that. Main thread only, as loads are.
template <typename T>
class DecodedFiles {
 public:
  static std::shared_ptr<T> Get(
      const std::string& file,
      const std::function<std::shared_ptr<T>(const std::string&)>& decode) {
    Entry& e = entries()[file];
    if (auto alive = e.weak.lock()) {
      e.kept = alive;
      return alive;
    }
    ++decodes();
    std::shared_ptr<T> asset = decode(file);
    e.kept = asset;
    e.weak = asset;
    return asset;
  }
  // Drops the cache's own references; entries nobody holds are forgotten.
  static void Release() {
    for (auto it = entries().begin(); it != entries().end();) {
      it->second.kept.reset();
      it = it->second.weak.expired() ? entries().erase(it) : std::next(it);
    }
  }
  // Files decoded so far in this run.
  static std::uint64_t& decodes() {
    static std::uint64_t count = 0;
    return count;
  }

 private:
  struct Entry {
    std::shared_ptr<T> kept;
    std::weak_ptr<T> weak;
  };
  static std::map<std::string, Entry>& entries() {
    static auto* table = new std::map<std::string, Entry>();
    return *table;
  }
};

}  // namespace zv
