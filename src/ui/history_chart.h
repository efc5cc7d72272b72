#pragma once

#include <vector>

#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/ui/vertex_graphic.h"

// A bar for each run of a level, oldest on the left, over a base line, drawn as one mesh;
// the best run's bar in its own colour. Bars keep a readable width for a few runs and
// narrow down to fit fifty.
class HistoryChart : public zv::ClonableComponent<HistoryChart, zv::VertexGraphic> {
 public:
  // A bar in the node's local units: centre of its foot on the base line, and its size.
  struct Bar {
    zv::Vec2 foot;
    zv::Vec2 size;
  };

  static constexpr float kMaxSlot = 76.0f;
  static constexpr float kMinBarHeight = 10.0f;
  // Room above the tallest bar for the best mark.
  static constexpr float kTopRoom = 70.0f;
  static constexpr float kBaseLine = 4.0f;

  zv::Color barColor = zv::Color::FromHex(0x8D99AE);
  zv::Color bestColor = zv::Color::FromHex(0xEF8354);
  zv::Color lineColor = zv::Color::FromHex(0xE4E1D6);

  // bestIndex -1 marks none.
  void SetRuns(std::vector<int> scores, int bestIndex);
  int barCount() const { return static_cast<int>(scores_.size()); }
  int bestIndex() const { return bestIndex_; }
  // The bars for a chart of this size; the lowest score (or 0, when all are above it) gets
  // the shortest bar, the highest the full height.
  static std::vector<Bar> Layout(zv::Vec2 size, const std::vector<int>& scores);
  // The bars at the node's present size.
  std::vector<Bar> Bars() const;

 protected:
  void OnPopulateMesh(zv::Mesh& mesh) override;

 private:
  std::vector<int> scores_;
  int bestIndex_ = -1;
};
