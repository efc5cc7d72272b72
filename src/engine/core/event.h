#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace zv {

// A list of callbacks raised in the order they were added. Handlers may add or remove
// handlers while the list is being raised: removed ones that have not run yet are
// skipped, added ones wait for the next raise.
template <typename... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;
  using Id = std::uint64_t;

  // Returns an id for Remove(Id). Handlers cannot be compared, so ids stand in for them.
  Id Add(Handler handler) {
    Id id = ++nextId_;
    entries_.push_back({id, std::make_shared<Handler>(std::move(handler))});
    return id;
  }
  void Remove(Id id) {
    for (auto& e : entries_) {
      if (e.id == id) e.id = 0;
    }
    if (raising_ == 0) Compact();
  }
  void Clear() {
    for (auto& e : entries_) e.id = 0;
    if (raising_ == 0) Compact();
  }
  bool Empty() const {
    return std::none_of(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id != 0; });
  }
  std::size_t Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id != 0; }));
  }

  void Raise(Args... args) {
    if (entries_.empty()) return;
    ++raising_;
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      if (entries_[i].id == 0 || !*entries_[i].handler) continue;
      // Hold the handler: the call may add entries (moving the vector) or remove itself.
      std::shared_ptr<Handler> h = entries_[i].handler;
      (*h)(args...);
    }
    if (--raising_ == 0) Compact();
  }
  void operator()(Args... args) { Raise(args...); }

 private:
  struct Entry {
    Id id;
    std::shared_ptr<Handler> handler;
  };
  void Compact() {
    entries_.erase(
        std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.id == 0; }),
        entries_.end());
  }
  std::vector<Entry> entries_;
  Id nextId_ = 0;
  int raising_ = 0;
};

}  // namespace zv
