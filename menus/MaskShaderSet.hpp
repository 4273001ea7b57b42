#pragma once
// Drives the guide mask's shader ("_Origin", "_MaskType") and corrects reference-layout y values
// for screens taller than the reference one.
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "engine/world.hpp"

class NewPlayerGuideManger;

class MaskShaderSet : public engine::Component {
 public:
  // The mask's graphic; its material carries the shader values.
  engine::Ref<engine::Graphic> material;
  engine::Ref<NewPlayerGuideManger> manger;
  float ratio = 0;  // the tall-screen offset

  void Init(NewPlayerGuideManger* manager);
  void SetRatio();
  void SetMaskPos(float x, float y, float radius);
  void SetMaskPosJu(float x1, float y1, float x2, float y2);
  engine::Vec2 GetPos(float x, float y) const;

 private:
  // Pushes y away from the centre by ratio, except on the battle-screen steps 9 and 10.
  float Corrected(float y) const;
  void SetOrigin(const std::array<float, 4>& v);
};
