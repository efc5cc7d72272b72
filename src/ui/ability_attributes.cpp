/*
 * Bounds-checks a level type before it indexes the attribute table, so every int yields a valid
 * reference.
 */
#include "ui/ability_attributes.h"

#include "engine/core/log.h"

const AbilityAttribute& AbilityOf(int levelType) {
  if (levelType < 0 || levelType >= static_cast<int>(kAbilityAttributes.size())) {
    zv::Log::Errorf("关卡类型{}没有对应的能力，按第一项显示", levelType);
    return kAbilityAttributes[0];
  }
  return kAbilityAttributes[static_cast<std::size_t>(levelType)];
}
