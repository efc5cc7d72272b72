#include "engine/assets/asset_store.h"

#include <vector>

#include "engine/assets/decoded_files.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"

namespace zv {
namespace {

struct Pending {
  std::uint64_t frame;  // the frame of the request; completion waits for a later one
  std::function<void()> complete;
};

class Queue {
 public:
  static Queue& Instance() {
    static Queue* queue = new Queue();
    return *queue;
  }
  void Add(std::function<void()> complete) {
    pending_.push_back({Engine::Instance().time().frameCount, std::move(complete)});
  }
  std::size_t size() const { return pending_.size(); }

 private:
  Queue() {
    Engine& engine = Engine::Instance();
    engine.onAfterUpdate.Add([this] { Deliver(); });
    engine.onReset.Add([this] {
      pending_.clear();
      ++epoch_;
    });
  }
  void Deliver() {
    if (pending_.empty()) return;
    std::uint64_t now = Engine::Instance().time().frameCount;
    std::vector<Pending> due;
    std::vector<Pending> later;
    for (auto& p : pending_) (p.frame < now ? due : later).push_back(std::move(p));
    pending_ = std::move(later);
    // Callbacks may request more loads; those land in pending_ for a later frame.
    // A callback that resets the scene also cancels the rest of this batch.
    std::uint64_t epoch = epoch_;
    for (auto& p : due) {
      if (epoch_ != epoch) return;
      p.complete();
    }
  }
  std::vector<Pending> pending_;
  std::uint64_t epoch_ = 0;
};

}  // namespace

void AssetStore::Enqueue(std::function<void()> complete) {
  Queue::Instance().Add(std::move(complete));
}

std::size_t AssetStore::pendingCount() {
  return Queue::Instance().size();
}

void AssetStore::Release() {
  DecodedFiles<Sprite>::Release();
  DecodedFiles<AudioClip>::Release();
}

std::uint64_t AssetStore::decodedFiles() {
  return DecodedFiles<Sprite>::decodes() + DecodedFiles<AudioClip>::decodes();
}

void AssetStore::LogMissing(const std::string& error) {
  Log::Error(error);
}

}  // namespace zv
