#include "levels/register_levels.h"

#include "levels/find_diamond/register_find_diamond.h"

void RegisterLevels() {
  RegisterFindDiamond();
}
