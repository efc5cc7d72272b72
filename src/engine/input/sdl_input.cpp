/*
 * Turns SDL events into posts on the event system, which queues them for the next input phase.
 * Handle converts positions to design units through Display and passes the caller's age along with
 * presses and releases, but not with moves. The finger table holds a touch's pointer number from
 * its down to its up. On focus loss, that table and the mouse flag tell which pointers to cancel.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>
#include <optional>

#include "engine/input/event_system.h"
#include "engine/render/display.h"

namespace zv {

namespace {

std::optional<Key> KeyFor(SDL_Keycode code) {
  switch (code) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Enter;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_w:
      return Key::W;
    case SDLK_a:
      return Key::A;
    case SDLK_s:
      return Key::S;
    case SDLK_d:
      return Key::D;
    case SDLK_TAB:
      return Key::Tab;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
      return Key::Shift;
    default:
      return std::nullopt;
  }
}

Vec2 MouseToDesign(int x, int y) {
  return Display::Instance().WindowToDesign({static_cast<float>(x), static_cast<float>(y)});
}

// Finger positions come as fractions of the window.
Vec2 FingerToDesign(float fx, float fy) {
  Vec2 size = Display::Instance().windowSize();
  return Display::Instance().WindowToDesign({fx * size.x, fy * size.y});
}

}  // namespace

// Returns the number already held by this touch and finger pair. An unknown pair gets a new number
// if create is set, otherwise -1, which callers must not post. Numbers are reused: with 1 and 2
// held, lifting 1 leaves 2 unchanged and the next new finger becomes 1.
int SdlInput::PointerForFinger(std::int64_t touch, std::int64_t finger, bool create) {
  for (const Finger& f : fingers_)
    if (f.touch == touch && f.finger == finger) return f.pointer;
  if (!create) return -1;
  // The smallest pointer number no finger holds now.
  int pointer = 1;
  while (std::any_of(fingers_.begin(), fingers_.end(),
                     [pointer](const Finger& f) { return f.pointer == pointer; }))
    ++pointer;
  fingers_.push_back({touch, finger, pointer});
  return pointer;
}

void SdlInput::ReleaseFinger(std::int64_t touch, std::int64_t finger) {
  std::erase_if(fingers_, [&](const Finger& f) { return f.touch == touch && f.finger == finger; });
}

bool SdlInput::Handle(const SDL_Event& e, double age) {
  EventSystem& events = EventSystem::Instance();
  switch (e.type) {
    case SDL_QUIT:
      return false;
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as mouse events; the finger events below carry them.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = true;
      events.PostPointerDown(EventSystem::kMousePointer, MouseToDesign(e.button.x, e.button.y),
                             age);
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      mouseDown_ = false;
      events.PostPointerUp(EventSystem::kMousePointer, MouseToDesign(e.button.x, e.button.y), age);
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      events.PostPointerMove(EventSystem::kMousePointer, MouseToDesign(e.motion.x, e.motion.y));
      break;
    case SDL_FINGERDOWN: {
      int p = PointerForFinger(e.tfinger.touchId, e.tfinger.fingerId, true);
      events.PostPointerDown(p, FingerToDesign(e.tfinger.x, e.tfinger.y), age);
      break;
    }
    case SDL_FINGERMOTION: {
      // Motion never creates an entry, so a finger whose down was not recorded, or was cancelled
      // by focus loss, moves nothing.
      int p = PointerForFinger(e.tfinger.touchId, e.tfinger.fingerId, false);
      if (p >= 0) events.PostPointerMove(p, FingerToDesign(e.tfinger.x, e.tfinger.y));
      break;
    }
    case SDL_FINGERUP: {
      // The lookup has to come before ReleaseFinger, which erases the entry and frees the number
      // for the next touch.
      int p = PointerForFinger(e.tfinger.touchId, e.tfinger.fingerId, false);
      if (p >= 0) events.PostPointerUp(p, FingerToDesign(e.tfinger.x, e.tfinger.y), age);
      ReleaseFinger(e.tfinger.touchId, e.tfinger.fingerId);
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // Keys that KeyFor does not map are dropped here. SDL's auto-repeated downs are posted like
      // first presses.
      if (auto key = KeyFor(e.key.keysym.sym)) events.PostKey(*key, e.type == SDL_KEYDOWN, age);
      break;
    case SDL_WINDOWEVENT:
      // Presses and keys held when the window loses focus never see their release.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        if (mouseDown_) events.PostPointerCancel(EventSystem::kMousePointer);
        mouseDown_ = false;
        // Cancel every finger before clearing the table, as the numbers are read from it. A late
        // finger up then finds no entry and posts nothing.
        for (const Finger& f : fingers_) events.PostPointerCancel(f.pointer);
        fingers_.clear();
        // Held keys are not tracked here, so a release is posted for each key, held or not. Count
        // only marks the end of the enum and is excluded.
        for (int k = 0; k < static_cast<int>(Key::Count); ++k)
          events.PostKey(static_cast<Key>(k), false);
      }
      break;
    default:
      break;
  }
  return true;
}

}  // namespace zv
