#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/routine/routine.h"
#include "engine/ui/vertex_graphic.h"

// A radar (spider) chart drawn as its own mesh: concentric rings and spokes in the line
// colour, and over them the polygon of one value per axis in the graphic's colour. Axis 0
// points straight up and the axes follow clockwise.
class RadarMap : public zv::ClonableComponent<RadarMap, zv::VertexGraphic> {
 public:
  static constexpr int kAnimSteps = 50;
  static constexpr double kAnimStepSeconds = 0.01;

  RadarMap();

  int m_SideCount = 6;
  int m_Split = 3;
  float m_Radius = 100.0f;
  zv::Color m_LineColor{1.0f, 0.0f, 0.0f, 1.0f};
  float m_Width = 1.0f;
  float m_MinValue = -0.33333f;
  float m_MaxValue = 1.0f;
  std::vector<float> m_Values;
  std::vector<zv::Vertex> m_Vertexs;
  std::vector<int> m_Triangles;
  zv::RoutineHandle twnner;

  int SideCount() const { return m_SideCount; }
  // Keeps the first values of the old count, the rest 0; always asks for a rebuild.
  void SetSideCount(int count);
  int Split() const { return m_Split; }
  void SetSplit(int split);
  float Radius() const { return m_Radius; }
  void SetRadius(float radius);
  const zv::Color& LineColor() const { return m_LineColor; }
  void SetLineColor(const zv::Color& color);
  float Width() const { return m_Width; }
  void SetWidth(float width);

  // The data polygon takes the graphic's colour, so a new colour rebuilds the mesh.
  void SetColor(const zv::Color& c) override {
    VertexGraphic::SetColor(c);
    SetVerticesDirty();
  }

  // The values to draw; with useAnmi the chart grows from what it shows now to them.
  void SetData(const std::vector<float>& values, bool useAnmi);
  zv::Routine StartAnim(std::vector<float> start, std::vector<float> end);

  // Append the grid and the data polygon to the build buffers; bounds are the corners.
  void DrawRadar(const std::vector<zv::Vec2>& bounds);
  void DrawData(const std::vector<zv::Vec2>& bounds);
  // dir turned a quarter turn clockwise, as a unit vector.
  static zv::Vec2 GetHorizontalDir(zv::Vec2 dir);
  // Where a value lands on the spoke of a corner.
  zv::Vec2 ValuePoint(zv::Vec2 corner, float value) const;

 protected:
  void OnPopulateMesh(zv::Mesh& mesh) override;
  // The vertices carry their final colours, so only the fading of groups above applies.
  void OnDraw(const zv::UiDrawContext& ctx, const zv::Affine& toPixels,
              const zv::Color& tint) override;

 private:
  void AddVertex(zv::Vec2 position, const zv::Color& color);
  void AddTriangle(int a, int b, int c);
};
