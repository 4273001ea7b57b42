#pragma once
// A vertical colour gradient over a UI graphic: its lowest vertices take the bottom colour, its
// highest the top colour, the ones between a blend by height.
#include <vector>

#include "engine/ui_graphic.hpp"

class TextColor : public engine::BaseMeshEffect {
 public:
  engine::Color32 topColor{255, 255, 255, 255};
  engine::Color32 bottomColor{0, 0, 0, 255};
  bool useGraphicAlpha = true;

  // Replaces every vertex colour, alpha included. A mesh lying at one height takes the top
  // colour.
  void ModifyMesh(std::vector<engine::UIVertex>& vertices) override;
};
