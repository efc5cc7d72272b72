#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/log.h"

// Moves a level on through its difficulty steps after one more trial: once a step has been
// played its loopCount trials the next step is taken, and the last step repeats for ever.
// loopTime counts the trials of the current step, configIndex the steps passed.
template <typename Step>
void AdvanceStep(const std::vector<Step>& steps, int& loopTime, int& configIndex, Step& current) {
  loopTime += 1;
  if (loopTime < current.loopCount || steps.empty()) return;
  loopTime = 0;
  configIndex += 1;
  current = configIndex < static_cast<int>(steps.size())
                ? steps[static_cast<std::size_t>(configIndex)]
                : steps.back();
}

// A level about to start with no steps at all (its tuning was repaired to one at load, so
// only a level set up in code gets here) plays one default step rather than index past the
// end; the log names the level.
template <typename Step>
void EnsureStep(std::vector<Step>& steps, std::string_view levelName, Step fallback = Step{}) {
  if (!steps.empty()) return;
  zv::Log::Errorf("{}没有难度配置，使用默认配置", levelName);
  steps.push_back(std::move(fallback));
}
