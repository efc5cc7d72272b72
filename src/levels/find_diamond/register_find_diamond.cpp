/*
 * Ties two prefab asset paths to the builder functions that stand behind them, one for the level
 * and one for its tutorial.
 */
#include "levels/find_diamond/register_find_diamond.h"

#include "engine/scene/templates.h"
#include "levels/find_diamond/find_diamond_teach_template.h"
#include "levels/find_diamond/find_diamond_template.h"

void RegisterFindDiamond() {
  zv::Templates::Register("Assets/ABOriginal/Level/FindDiamond.prefab", &BuildFindDiamondTemplate);
  zv::Templates::Register("Assets/ABOriginal/Teach/动态视力.prefab",
                          &BuildFindDiamondTeachTemplate);
}
