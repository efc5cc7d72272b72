#pragma once

#include <vector>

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
