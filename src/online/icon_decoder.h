#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/render/sprite.h"
#include "platform/image/image_decoder.h"

namespace OnlineConfigMng {

// Reads and decodes app icons on a thread of its own, so that a panel with many apps
// never spends a frame decoding pictures. Results come back on the main thread, in the
// engine's input phase, a few per frame within a time budget.
class IconDecoder {
 public:
  // A sprite, or nullptr when the file or bytes did not decode.
  using Done = std::function<void(zv::SpritePtr)>;
  static constexpr double kBudgetMicros = 1000.0;

  static IconDecoder& Instance();

  void DecodeFile(std::string path, Done done);
  void DecodeBytes(std::vector<std::uint8_t> bytes, Done done);
  // Decodes downloaded bytes and, when they are a picture of at most maxSide pixels a
  // side, stores them at storePath (atomically) before done gets the sprite; otherwise
  // nothing is written and done gets nullptr.
  void Store(std::vector<std::uint8_t> bytes, std::string storePath, int maxSide, Done done);
  // Turns decoded pictures into sprites and runs their callbacks until the budget is
  // used (at least one per call); the engine calls it every frame. Returns how many.
  std::size_t Deliver(double budgetMicros = kBudgetMicros);
  // Jobs submitted and not yet delivered.
  std::size_t pending() const;

  IconDecoder(const IconDecoder&) = delete;
  IconDecoder& operator=(const IconDecoder&) = delete;
  ~IconDecoder();

 private:
  IconDecoder();
  struct Job {
    std::string path;
    std::vector<std::uint8_t> bytes;
    std::string storePath;
    int maxSide = 0;
    Done done;
    std::optional<zv::platform::RgbaImage> image;
  };
  void Submit(Job job);
  void Run();

  mutable std::mutex lock_;
  std::condition_variable wake_;
  std::deque<Job> todo_;
  std::deque<Job> decoded_;
  std::size_t pending_ = 0;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace OnlineConfigMng
