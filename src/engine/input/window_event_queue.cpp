#include "engine/input/window_event_queue.h"

#include <SDL_syswm.h>

#include <algorithm>
#include <thread>

#include "engine/render/display.h"

namespace zv {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The server time an X event carries, where it carries one, and what it is.
struct ServerStamp {
  std::uint32_t ms = 0;
  bool key = false;
  bool button = false;
};

std::optional<ServerStamp> StampOf(const SDL_SysWMmsg* msg) {
  if (!msg || msg->subsystem != SDL_SYSWM_X11) return std::nullopt;
  const XEvent& x = msg->msg.x11.event;
  switch (x.type) {
    case KeyPress:
    case KeyRelease:
      return ServerStamp{static_cast<std::uint32_t>(x.xkey.time), true, false};
    case ButtonPress:
    case ButtonRelease:
      return ServerStamp{static_cast<std::uint32_t>(x.xbutton.time), false, true};
    case MotionNotify:
      return ServerStamp{static_cast<std::uint32_t>(x.xmotion.time)};
    case EnterNotify:
    case LeaveNotify:
      return ServerStamp{static_cast<std::uint32_t>(x.xcrossing.time)};
    case PropertyNotify:
      return ServerStamp{static_cast<std::uint32_t>(x.xproperty.time)};
    default:
      return std::nullopt;
  }
}

// Whether an event is the property change of the clock sample on the given atom.
Bool IsClockSample(::Display*, XEvent* e, XPointer atom) {
  return e->type == PropertyNotify && e->xproperty.atom == *reinterpret_cast<Atom*>(atom);
}

// How often the window system's clock is sampled.
constexpr double kSampleInterval = 0.5;
#endif

bool IsKey(Uint32 type) {
  return type == SDL_KEYDOWN || type == SDL_KEYUP;
}

bool IsButton(Uint32 type) {
  return type == SDL_MOUSEBUTTONDOWN || type == SDL_MOUSEBUTTONUP;
}

}  // namespace

WindowEventQueue::WindowEventQueue() {
  // The raw window-system events carry the server's input times.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

double WindowEventQueue::Seconds(Clock::time_point t) {
  return std::chrono::duration<double>(t.time_since_epoch()).count();
}

void WindowEventQueue::Add(const SDL_Event& e, double arrival) {
  if (e.type == SDL_SYSWMEVENT) {
#if defined(SDL_VIDEO_DRIVER_X11)
    if (auto stamp = StampOf(e.syswm.msg)) {
      const double at = serverClock_.ToLocal(stamp->ms, arrival);
      pendingSource_ = stamp->key ? Source::Key : stamp->button ? Source::Button : Source::Unset;
      pendingTime_ = at;
    }
#endif
    return;
  }
  // SDL makes its event right after passing on the raw one it comes from.
  double time = arrival;
  if ((pendingSource_ == Source::Key && IsKey(e.type)) ||
      (pendingSource_ == Source::Button && IsButton(e.type)))
    time = pendingTime_;
  pendingSource_ = Source::Unset;
  events_.push_back({e, time});
}

#if defined(SDL_VIDEO_DRIVER_X11)
namespace {

// The few Xlib calls of the clock sample, from the library SDL has already loaded for the
// window, so that the game links no window system of its own.
struct Xlib {
  Atom (*internAtom)(::Display*, const char*, Bool) = nullptr;
  int (*changeProperty)(::Display*, Window, Atom, Atom, int, int, const unsigned char*,
                        int) = nullptr;
  int (*sync)(::Display*, Bool) = nullptr;
  Bool (*checkIfEvent)(::Display*, XEvent*, Bool (*)(::Display*, XEvent*, XPointer),
                       XPointer) = nullptr;

  static const Xlib* Get() {
    static const Xlib lib = [] {
      Xlib l;
      void* so = SDL_LoadObject("libX11.so.6");
      if (!so) return l;
      l.internAtom = reinterpret_cast<decltype(l.internAtom)>(SDL_LoadFunction(so, "XInternAtom"));
      l.changeProperty =
          reinterpret_cast<decltype(l.changeProperty)>(SDL_LoadFunction(so, "XChangeProperty"));
      l.sync = reinterpret_cast<decltype(l.sync)>(SDL_LoadFunction(so, "XSync"));
      l.checkIfEvent =
          reinterpret_cast<decltype(l.checkIfEvent)>(SDL_LoadFunction(so, "XCheckIfEvent"));
      return l;
    }();
    const bool complete = lib.internAtom && lib.changeProperty && lib.sync && lib.checkIfEvent;
    return complete ? &lib : nullptr;
  }
};

}  // namespace
#endif

void WindowEventQueue::SampleServerClock() {
#if defined(SDL_VIDEO_DRIVER_X11)
  const double now = Seconds(Clock::now());
  if (lastSample_ && now - *lastSample_ < kSampleInterval) return;
  lastSample_ = now;
  SDL_Window* window = Display::Instance().window();
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  const Xlib* xlib = Xlib::Get();
  if (!xlib) return;
  ::Display* x = info.info.x11.display;
  // An empty append to a property of our own: the server stamps the change it reports
  // with its time, within the round trip that the sync waits for.
  static Atom atom = xlib->internAtom(x, "_ZORVANE_CLOCK_SAMPLE", False);
  xlib->changeProperty(x, info.info.x11.window, atom, atom, 8, PropModeAppend, nullptr, 0);
  xlib->sync(x, False);
  const double answered = Seconds(Clock::now());
  XEvent e;
  if (xlib->checkIfEvent(x, &e, IsClockSample, reinterpret_cast<XPointer>(&atom)))
    serverClock_.Observe(static_cast<std::uint32_t>(e.xproperty.time), answered);
#endif
}

void WindowEventQueue::Poll() {
  SampleServerClock();
  SDL_Event e;
  while (SDL_PollEvent(&e)) Add(e, Seconds(Clock::now()));
}

void WindowEventQueue::WaitUntil(Clock::time_point deadline) {
  Poll();
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() < 1) break;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, static_cast<int>(left.count()))) {
      Add(e, Seconds(Clock::now()));
      Poll();
    }
  }
  // The last fraction of a millisecond, which the wait cannot count.
  if (Clock::now() < deadline) std::this_thread::sleep_until(deadline);
  Poll();
}

std::vector<WindowEventQueue::Stamped> WindowEventQueue::Take() {
  std::vector<Stamped> out;
  out.swap(events_);
  return out;
}

}  // namespace zv
