#pragma once

#include <vector>

#include "engine/math/vec2.h"

namespace zv::geometry {

// Triangle indices for a simple polygon (either winding), by ear clipping.
std::vector<int> Triangulate(const std::vector<Vec2>& polygon);

// Clips a polygon by a convex polygon (Sutherland-Hodgman); the result is convex when the
// input is.
std::vector<Vec2> ClipConvex(const std::vector<Vec2>& subject, const std::vector<Vec2>& clip);

// The convex pieces (each at most a quarter turn) of the sector that starts at startDeg
// and sweeps sweepDeg (negative: clockwise) around center, reaching radius.
std::vector<std::vector<Vec2>> SectorWedges(Vec2 center, float radius, float startDeg,
                                            float sweepDeg);

}  // namespace zv::geometry
