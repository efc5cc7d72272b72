#include "engine/input/window_event_queue.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// Last: Xlib's macros (None, Bool) would break the headers above.
#include <SDL_syswm.h>

namespace zv {
namespace {

// SDL's queue without a window: raw X events and SDL's own, pushed in the order SDL's X11
// back-end posts them (the raw event first, then the event made from it).
class WindowEventQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0) << SDL_GetError(); }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_EVENTS); }

  // A raw X event of the given type stamped serverMs by the server.
  void PushRaw(int type, std::uint32_t serverMs) {
    SDL_SysWMmsg& msg = raw_.emplace_back();
    SDL_VERSION(&msg.version);
    msg.subsystem = SDL_SYSWM_X11;
    msg.msg.x11.event.type = type;
    if (type == KeyPress || type == KeyRelease)
      msg.msg.x11.event.xkey.time = serverMs;
    else if (type == ButtonPress || type == ButtonRelease)
      msg.msg.x11.event.xbutton.time = serverMs;
    else
      msg.msg.x11.event.xmotion.time = serverMs;
    SDL_Event e{};
    e.type = SDL_SYSWMEVENT;
    e.syswm.msg = &msg;
    SDL_PushEvent(&e);
  }
  void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
  }

  std::vector<SDL_SysWMmsg> raw_ = [] {
    std::vector<SDL_SysWMmsg> v;
    v.reserve(16);  // the pushed events point into it
    return v;
  }();
};

TEST_F(WindowEventQueueTest, SdlEventsTakeTheServerTimeOfTheRawEventTheyComeFrom) {
  WindowEventQueue queue;
  // A motion taken in at once fixes the clocks' offset. Then come a key pressed 20 ms
  // before it and a button 10 ms before it (delivered late), and a key event with no raw
  // event of its own.
  PushRaw(MotionNotify, 1000);
  Push(SDL_MOUSEMOTION);
  queue.Poll();
  const double motion = queue.Take().at(0).time;
  PushRaw(KeyPress, 980);
  Push(SDL_KEYDOWN);
  PushRaw(ButtonPress, 990);
  Push(SDL_MOUSEBUTTONDOWN);
  Push(SDL_KEYUP);
  // A raw key event whose SDL event does not follow (the input method took it) lends its
  // time to nothing else.
  PushRaw(KeyPress, 995);
  Push(SDL_MOUSEBUTTONUP);
  queue.Poll();
  const auto events = queue.Take();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].event.type, static_cast<Uint32>(SDL_KEYDOWN));
  EXPECT_NEAR(events[0].time - motion, -0.020, 0.001);
  EXPECT_NEAR(events[1].time - motion, -0.010, 0.001);
  // These count from when they were taken in.
  EXPECT_GE(events[2].time, motion);
  EXPECT_EQ(events[3].event.type, static_cast<Uint32>(SDL_MOUSEBUTTONUP));
  EXPECT_GE(events[3].time, motion);
  EXPECT_TRUE(queue.Take().empty());
}

}  // namespace
}  // namespace zv
