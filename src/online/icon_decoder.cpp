#include "online/icon_decoder.h"

#include <chrono>

#include "engine/runtime/engine.h"
#include "platform/storage/file_system.h"

namespace OnlineConfigMng {

IconDecoder& IconDecoder::Instance() {
  static IconDecoder decoder;
  return decoder;
}

// The worker starts inside the initialiser list and at once uses the mutex, the queues and stop_.
// They exist by then because thread_ is the last member declared; keep it last.
IconDecoder::IconDecoder() : thread_([this] { Run(); }) {
  zv::Engine::Instance().onInput.Add([this] { Deliver(); });
}

// Setting stop_ under the lock keeps the wake-up from falling between the worker's check and its
// sleep. Jobs still queued are dropped without their callbacks.
IconDecoder::~IconDecoder() {
  {
    std::lock_guard guard(lock_);
    stop_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void IconDecoder::DecodeFile(std::string path, Done done) {
  Job job;
  job.path = std::move(path);
  job.done = std::move(done);
  Submit(std::move(job));
}

void IconDecoder::DecodeBytes(std::vector<std::uint8_t> bytes, Done done) {
  Job job;
  job.bytes = std::move(bytes);
  job.done = std::move(done);
  Submit(std::move(job));
}

void IconDecoder::Store(std::vector<std::uint8_t> bytes, std::string storePath, int maxSide,
                        Done done) {
  Job job;
  job.bytes = std::move(bytes);
  job.storePath = std::move(storePath);
  job.maxSide = maxSide;
  job.done = std::move(done);
  Submit(std::move(job));
}

void IconDecoder::Submit(Job job) {
  {
    std::lock_guard guard(lock_);
    todo_.push_back(std::move(job));
    // Counted in the same locked step as the push, and lowered only in Deliver, so a job the
    // worker is holding is still pending.
    ++pending_;
  }
  wake_.notify_one();
}

void IconDecoder::Run() {
  for (;;) {
    Job job;
    {
      std::unique_lock guard(lock_);
      wake_.wait(guard, [this] { return stop_ || !todo_.empty(); });
      if (stop_) return;
      job = std::move(todo_.front());
      todo_.pop_front();
    }
    if (!job.path.empty()) {
      // A failed read leaves bytes empty, which skips decoding and leaves image unset.
      if (auto bytes = zv::platform::FileSystem::ReadBytes(job.path)) job.bytes = std::move(*bytes);
    }
    if (!job.bytes.empty()) job.image = zv::platform::ImageDecoder::Decode(job.bytes);
    if (!job.storePath.empty() && job.image) {
      // The limit is inclusive: with maxSide 256 a picture of 256 x 100 is stored, one of 257 x
      // 100 is not.
      const bool fits = job.image->width <= job.maxSide && job.image->height <= job.maxSide;
      // Written under a temporary name and renamed: a game killed meanwhile never leaves
      // a half icon that a later start would take for a whole one.
      if (!fits || !zv::platform::FileSystem::WriteAtomic(job.storePath, job.bytes))
        job.image.reset();
    }
    job.bytes.clear();
    std::lock_guard guard(lock_);
    decoded_.push_back(std::move(job));
  }
}

std::size_t IconDecoder::Deliver(double budgetMicros) {
  const auto start = std::chrono::steady_clock::now();
  std::size_t delivered = 0;
  for (;;) {
    Job job;
    {
      std::lock_guard guard(lock_);
      if (decoded_.empty()) break;
      job = std::move(decoded_.front());
      decoded_.pop_front();
      --pending_;
    }
    zv::SpritePtr sprite = job.image ? zv::Sprite::FromRgba(job.image->width, job.image->height,
                                                            job.image->pixels.data())
                                     : nullptr;
    // Runs with the lock released, so a callback may submit another job without deadlocking.
    if (job.done) job.done(std::move(sprite));
    ++delivered;
    const double spent =
        std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    // Checked after a whole job: with a budget of 1000 and jobs of 600 microseconds, the second
    // ends at 1200 and the call returns 2.
    if (spent >= budgetMicros) break;
  }
  return delivered;
}

std::size_t IconDecoder::pending() const {
  std::lock_guard guard(lock_);
  return pending_;
}

}  // namespace OnlineConfigMng
