#include "levels/kit/paused_ending.h"

#include "engine/runtime/engine.h"

zv::Routine PausedEnding(LevelObject& level, double pauseSeconds, std::function<void()> onFrozen) {
  zv::Engine::Instance().SetTimeScale(0.0);
  if (onFrozen) onFrozen();
  co_await zv::WaitRealSeconds(pauseSeconds);
  level.done = true;
  level.events.OnDone.Raise();
  // The result raised above may have touched the clock; the ended level stays stopped.
  zv::Engine::Instance().SetTimeScale(0.0);
}
