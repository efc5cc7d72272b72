/*
 * Subscribes to the engine log on construction, gathers message and type of the lines that arrive,
 * and answers questions about them until it is destroyed. A mutex guards the list, since lines can
 * come from a writer thread while a test is asking.
 */
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"

// Collects the log lines written while it lives (and keeps stderr quiet).
class LogCapture {
 public:
  LogCapture() {
    zv::Log::SetQuiet(true);
    id_ = zv::Log::Subscribe([this](const std::string& m, const std::string&, zv::LogType t) {
      std::lock_guard guard(lock_);
      lines_.push_back({m, t});
    });
  }
  ~LogCapture() {
    zv::Log::Unsubscribe(id_);
    zv::Log::SetQuiet(false);
  }
  // The subscription holds a pointer to this object, so a copy would share the id and unsubscribe
  // it a second time.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  // The whole message must be equal; a part of it does not match.
  bool Has(const std::string& message, zv::LogType type) const {
    std::lock_guard guard(lock_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const Line& l) { return l.message == message && l.type == type; });
  }
  bool HasInfo(const std::string& message) const { return Has(message, zv::LogType::Log); }
  bool HasError(const std::string& message) const { return Has(message, zv::LogType::Error); }
  bool HasAnyError() const {
    std::lock_guard guard(lock_);
    return std::any_of(lines_.begin(), lines_.end(),
                       [](const Line& l) { return l.type == zv::LogType::Error; });
  }
  // Counts lines of whatever type, so an unexpected info line shows up too.
  std::size_t Count() const {
    std::lock_guard guard(lock_);
    return lines_.size();
  }

 private:
  struct Line {
    std::string message;
    zv::LogType type;
  };
  mutable std::mutex lock_;
  std::vector<Line> lines_;
  zv::Log::MessageEvent::Id id_{};
};
