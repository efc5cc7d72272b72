/*
 * Draws a radar chart as one mesh: a grid of rings and spokes with the data polygon on top. The
 * setters store a value and mark the vertices dirty; OnPopulateMesh then rebuilds everything
 * through DrawRadar and DrawData, which append to the shared m_Vertexs and m_Triangles. SetData
 * applies new values at once or lets the StartAnim routine move towards them. OnDraw only submits
 * the finished mesh.
 */
#include "ui/radar_map.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

// Reads m_SideCount during initialisation, so that member must be declared before m_Values.
RadarMap::RadarMap() : m_Values(static_cast<std::size_t>(m_SideCount), 0.0f) {}

void RadarMap::SetSideCount(int count) {
  count = std::max(count, 0);
  if (count != m_SideCount) {
    // Keeps one value per side, as DrawData draws nothing when the counts differ; added sides
    // start at 0.
    m_Values.resize(static_cast<std::size_t>(count), 0.0f);
    m_SideCount = count;
  }
  SetVerticesDirty();
}

void RadarMap::SetSplit(int split) {
  m_Split = split;
  SetVerticesDirty();
}

void RadarMap::SetRadius(float radius) {
  m_Radius = radius;
  SetVerticesDirty();
}

void RadarMap::SetLineColor(const zv::Color& color) {
  m_LineColor = color;
  SetVerticesDirty();
}

void RadarMap::SetWidth(float width) {
  m_Width = width;
  SetVerticesDirty();
}

void RadarMap::SetData(const std::vector<float>& values, bool useAnmi) {
  // A mismatch is only logged; the chart then takes its side count from the data.
  if (static_cast<std::size_t>(m_SideCount) != values.size())
    zv::Log::Error("数据应尽量和雷达图边数保持一致");
  SetSideCount(static_cast<int>(values.size()));
  if (!useAnmi) {
    m_Values = values;
    SetVerticesDirty();
    return;
  }
  // Two running animations would both write m_Values. The new one starts from the values currently
  // shown, so an interrupted change continues without a jump.
  twnner.Stop();
  twnner = zv::StartRoutine(this, StartAnim(m_Values, values));
}

zv::Routine RadarMap::StartAnim(std::vector<float> start, std::vector<float> end) {
  m_Values = start;
  for (int i = 1;; ++i) {
    co_await zv::WaitSeconds(kAnimStepSeconds);
    const float t = static_cast<float>(i) / kAnimSteps;
    for (std::size_t k = 0; k < m_Values.size(); ++k) {
      // SetSideCount may resize m_Values between steps, so both ends are bounds-checked and a
      // missing entry counts as 0.
      const float from = k < start.size() ? start[k] : 0.0f;
      const float to = k < end.size() ? end[k] : 0.0f;
      // Linear: from 2 to 6 at t = 0.25 gives 3. The last step has t = 1 and so lands on the
      // target.
      m_Values[k] = from + (to - from) * t;
    }
    SetVerticesDirty();
    if (i >= kAnimSteps) co_return;
  }
}

zv::Vec2 RadarMap::GetHorizontalDir(zv::Vec2 dir) {
  // A quarter turn clockwise: (0, 1) becomes (1, 0).
  return zv::Vec2{dir.y, -dir.x}.Normalized();
}

zv::Vec2 RadarMap::ValuePoint(zv::Vec2 corner, float value) const {
  const float range = m_MaxValue - m_MinValue;
  // An empty range has no scale; every value sits at the centre rather than at infinity.
  const float s = range != 0.0f ? (value - m_MinValue) / range : 0.0f;
  return corner * s;
}

void RadarMap::AddVertex(zv::Vec2 position, const zv::Color& color) {
  m_Vertexs.push_back({position, color, {}});
}

void RadarMap::AddTriangle(int a, int b, int c) {
  m_Triangles.insert(m_Triangles.end(), {a, b, c});
}

void RadarMap::OnPopulateMesh(zv::Mesh& mesh) {
  mesh.Clear();
  const int n = std::max(m_SideCount, 0);
  std::vector<zv::Vec2> corners(static_cast<std::size_t>(n));
  constexpr float kTurn = 6.2831855f;
  for (int i = 0; i < n; ++i) {
    const float angle = kTurn / static_cast<float>(n) * static_cast<float>(i);
    // Sine for x and cosine for y put the first corner at the top and go clockwise: four sides
    // give top, right, bottom, left.
    corners[static_cast<std::size_t>(i)] = {m_Radius * std::sin(angle), m_Radius * std::cos(angle)};
  }
  DrawRadar(corners);
  DrawData(corners);
  mesh.vertices.assign(m_Vertexs.begin(), m_Vertexs.end());
  mesh.indices.assign(m_Triangles.begin(), m_Triangles.end());
  // The buffers must be empty for the next rebuild, because DrawRadar counts its ring indices from
  // 0.
  m_Vertexs.clear();
  m_Triangles.clear();
}

void RadarMap::DrawRadar(const std::vector<zv::Vec2>& bounds) {
  const int n = static_cast<int>(bounds.size());
  if (n == 0) return;
  const float w = m_Width;
  std::vector<zv::Vec2> ring(bounds.size());
  for (int k = 0; k < m_Split; ++k) {
    // Each ring adds an inner and an outer vertex per corner, so with 5 sides ring 2 starts at
    // index 20.
    const int b = 2 * n * k;
    for (int j = 0; j < n; ++j) {
      const zv::Vec2 q = bounds[static_cast<std::size_t>(j)] / static_cast<float>(m_Split) *
                         static_cast<float>(k + 1);
      ring[static_cast<std::size_t>(j)] = q;
      const zv::Vec2 along = q.Normalized();
      AddVertex(q - along * w, m_LineColor);
      AddVertex(q + along * w, m_LineColor);
    }
    for (int j = 0; j < n; ++j) {
      // The modulo joins the last side to the first corner: with n = 5 and j = 4, (8 + 2) % 10 = 0
      // and (8 + 3) % 10 = 1.
      const int next = b + (2 * j + 2) % (2 * n);
      const int nextOuter = b + (2 * j + 3) % (2 * n);
      AddTriangle(b + 2 * j, b + 2 * j + 1, next);
      AddTriangle(next, b + 2 * j + 1, nextOuter);
    }
  }
  // The spokes follow the ring vertices, three per spoke, and reach to the corners left in ring by
  // the last pass, the outermost ring.
  const int base = static_cast<int>(m_Vertexs.size());
  for (int j = 0; j < n; ++j) {
    const int p = (j + n - 1) % n;
    const zv::Vec2 q = ring[static_cast<std::size_t>(j)];
    // The inner vertex lies between this corner and the previous one; the second triangle borrows
    // the next spoke's inner vertex to complete the strip, and the last spoke borrows the first
    // one's.
    const zv::Vec2 middle = (q + ring[static_cast<std::size_t>(p)]).Normalized();
    const zv::Vec2 across = GetHorizontalDir(q);
    AddVertex(middle * w, m_LineColor);
    AddVertex(q - across * w, m_LineColor);
    AddVertex(q + across * w, m_LineColor);
    const int first = base + 3 * j;
    const int nextCentre = j < n - 1 ? base + 3 * (j + 1) : base;
    AddTriangle(first, first + 1, first + 2);
    AddTriangle(first, first + 2, nextCentre);
  }
}

void RadarMap::DrawData(const std::vector<zv::Vec2>& bounds) {
  const int n = static_cast<int>(bounds.size());
  if (n != static_cast<int>(m_Values.size()) || n == 0) return;
  // The grid's vertices come first, so the fan's indices are offset by their number; h is the
  // centre.
  const int h = static_cast<int>(m_Vertexs.size());
  AddVertex({0.0f, 0.0f}, color());
  for (int j = 0; j < n; ++j)
    AddVertex(
        ValuePoint(bounds[static_cast<std::size_t>(j)], m_Values[static_cast<std::size_t>(j)]),
        color());
  // The last triangle wraps to the first value point: with n = 5 and j = 4, j + 2 = 6 exceeds 5,
  // giving h + 1.
  for (int j = 0; j < n; ++j) AddTriangle(h, h + j + 1, j + 2 > n ? h + 1 : h + j + 2);
}

void RadarMap::OnDraw(const zv::UiDrawContext& ctx, const zv::Affine& toPixels, const zv::Color&) {
  const zv::Mesh& built = mesh();
  // The tint is white with only the alpha applied, since the vertices already carry the line and
  // fill colours.
  ctx.renderer.DrawMesh(toPixels, built.vertices, built.indices, nullptr,
                        zv::Color(1.0f, 1.0f, 1.0f, ctx.alpha));
}
