#pragma once

#include <optional>
#include <string>

#include "core/score_distribution.h"
#include "engine/math/color.h"
#include "engine/math/vec2.h"
#include "engine/ui/vertex_graphic.h"
#include "ui/ui_widgets.h"

namespace zv {
class Text;
}  // namespace zv

// What a copy of a score histogram takes over: its colours and labels.
struct ScoreHistogramSettings {
  zv::Color binColor = zv::Color::FromHex(0xDCD7CA);
  zv::Color reachedColor = zv::Color::FromHex(0x3BB273);
  zv::Color playerColor = ui_widgets::kInk;
  zv::Color bestColor = ui_widgets::kAccent;
  zv::Color axisColor = ui_widgets::kCalm;
  // The lowest and highest score under the axis ends; the player's and the best score
  // over their markers.
  zv::Handle<zv::Text> lowLabel;
  zv::Handle<zv::Text> highLabel;
  zv::Handle<zv::Text> playerLabel;
  zv::Handle<zv::Text> bestLabel;

  bool operator==(const ScoreHistogramSettings&) const = default;
  void Remap(const zv::CloneMap& map);
};

// The result panel's picture of where a score falls: the level's score distribution as
// bins (or its percentile curve as a filled area), the part up to the player's score in
// the reached colour, a marker with the score over it, and one for the best score when it
// differs. It grows in from the baseline as the reveal goes from 0 to 1.
class ScoreHistogram : public zv::ClonableComponent<ScoreHistogram, zv::VertexGraphic>,
                       public ScoreHistogramSettings {
 public:
  using Settings = ScoreHistogramSettings;

  // Room at the bottom for the axis labels and at the top for the marker labels.
  static constexpr float kAxisRoom = 40.0f;
  static constexpr float kMarkRoom = 50.0f;

  // Shows the distribution with the player's score marked, and the best score too when
  // given and different; nothing to show hides the node. Starts ungrown.
  void Show(ScoreDistribution distribution, int score, std::optional<int> best);
  // 0: only the axis; 1: fully grown, markers and labels opaque.
  void SetReveal(float reveal);
  float reveal() const { return reveal_; }
  const ScoreDistribution& distribution() const { return distribution_; }
  bool showsBest() const { return best_.has_value(); }
  // The local x of a score's marker.
  float MarkerX(int score) const;

 protected:
  void OnPopulateMesh(zv::Mesh& mesh) override;

 private:
  struct Plot {
    float left, right, bottom, top;
  };
  Plot PlotArea() const;
  void AddBins(zv::Mesh& mesh, const Plot& plot, float grown) const;
  void AddCurve(zv::Mesh& mesh, const Plot& plot, float grown) const;
  void AddMarker(zv::Mesh& mesh, const Plot& plot, float x, zv::Color color) const;
  // The mark of an axis cut short of the score, across the axis at x.
  void AddCut(zv::Mesh& mesh, const Plot& plot, float x) const;
  // Puts the marker labels over their markers, the best beside the player's where they
  // would overlap, within the plot's width.
  void PlaceLabels();

  ScoreDistribution distribution_;
  int score_ = 0;
  std::optional<int> best_;
  float reveal_ = 0.0f;
};

// The histogram node, of the given size at a position from the parent's centre, with its
// four labels as children.
ScoreHistogram* BuildScoreHistogram(zv::Node* parent, std::string name, zv::Vec2 position,
                                    zv::Vec2 size);
