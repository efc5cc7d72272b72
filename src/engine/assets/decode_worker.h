#pragma once

#include <functional>

namespace zv {

// The one thread that decodes files ahead of their first use, so a screen being built
// never waits on the main thread for its pictures. Jobs run one at a time, in the order
// given; the thread starts with the first job and is joined at exit (jobs not yet started
// then are dropped, as nobody waits for them any more).
class DecodeWorker {
 public:
  static void Run(std::function<void()> job);
  // True on the worker's own thread.
  static bool OnWorker();
};

}  // namespace zv
