/*
 * Collects the engine's log messages while the object lives and answers whether a given text was
 * logged. The constructor subscribes to the log and the destructor ends that subscription, so the
 * callback's captured pointer stays valid. The callback, the queries and Clear take the same
 * mutex, which lets lines arrive from another thread during a query.
 */
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace online_test {

// The log lines written while it lives (stderr kept quiet).
class LogLines {
 public:
  LogLines() {
    zv::Log::SetQuiet(true);
    id_ = zv::Log::Subscribe([this](const std::string& m, const std::string&, zv::LogType t) {
      std::lock_guard guard(lock_);
      lines_.push_back({m, t == zv::LogType::Log});
    });
  }
  ~LogLines() {
    zv::Log::Unsubscribe(id_);
    zv::Log::SetQuiet(false);
  }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  bool HasInfo(const std::string& m) const { return Any(m, true, Match::Whole); }
  bool HasError(const std::string& m) const { return Any(m, false, Match::Whole); }
  bool ErrorEndingWith(const std::string& m) const { return Any(m, false, Match::End); }
  bool ErrorContaining(const std::string& m) const { return Any(m, false, Match::Part); }
  // The empty text is found in every message, so this matches as soon as one non-info line exists.
  bool HasAnyError() const { return Any("", false, Match::Part); }
  void Clear() {
    std::lock_guard guard(lock_);
    lines_.clear();
  }

 private:
  enum class Match { Whole, End, Part };
  struct Line {
    std::string message;
    // True for LogType::Log alone; any other type, warnings included, counts as an error in the
    // queries.
    bool info;
  };
  bool Any(const std::string& m, bool info, Match match) const {
    std::lock_guard guard(lock_);
    return std::any_of(lines_.begin(), lines_.end(), [&](const Line& l) {
      if (l.info != info) return false;
      switch (match) {
        case Match::Whole:
          return l.message == m;
        case Match::End:
          // The length check must come first: with a shorter message the unsigned subtraction
          // would wrap around and compare would throw.
          return l.message.size() >= m.size() &&
                 l.message.compare(l.message.size() - m.size(), m.size(), m) == 0;
        case Match::Part:
          return l.message.find(m) != std::string::npos;
      }
      return false;
    });
  }
  mutable std::mutex lock_;
  std::vector<Line> lines_;
  zv::Log::MessageEvent::Id id_{};
};

}  // namespace online_test
