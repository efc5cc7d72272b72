#pragma once

#include <functional>

namespace zv {

// The one thread that decodes files ahead of their first use, so a screen being built
// never waits on the main thread for its pictures. Jobs run one at a time, in the order
// given, from the first frame drawn on (the start, which builds every screen, is not slowed
// by pictures it does not show yet); the thread is joined at exit (jobs not yet started
// then are dropped, as nobody waits for them any more).
class DecodeWorker {
 public:
  static void Run(std::function<void()> job);
  // The first frame is drawn: jobs may run from now on.
  static void FirstFrameDrawn();
  // True on the worker's own thread.
  static bool OnWorker();
};

}  // namespace zv
