#pragma once

#include "engine/scene/node.h"

class CommonGameUI;

// Lays out the in-level HUD (top bar with time, lives and score, the close button) and the
// result panel as children of a level template's root, and returns the HUD component.
CommonGameUI* BuildCommonGameUI(zv::Node* levelRoot);
