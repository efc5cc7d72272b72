#pragma once

#include <memory>

#include "engine/scene/node.h"

// The tutorial shown before the level: a picture of the three phases and the rules.
std::shared_ptr<zv::Node> BuildFindDiamondTeachTemplate();
