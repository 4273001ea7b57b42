/*
 * Turns guide coordinates into the mask shader's values. Init first clears the hole and then
 * derives ratio from the manager's width and length, so both must be set by then; a later size
 * change needs another SetRatio. SetMaskPos sends y as given, while SetMaskPosJu and GetPos shift
 * it through Corrected.
 */
#include "menus/MaskShaderSet.hpp"

#include "engine/log.hpp"
#include "menus/NewPlayerGuideManger.hpp"

namespace {
constexpr float kRawWidth = 1290;
constexpr float kRawLength = 2796;
// 1290 / 2796 as a single-precision number.
constexpr float kRawAspect = 0.4613734f;
}  // namespace

void MaskShaderSet::Init(NewPlayerGuideManger* manager) {
  manger = manager;
  SetOrigin({0, 0, 0, 0});
  SetRatio();
}

void MaskShaderSet::SetRatio() {
  ratio = 0;
  NewPlayerGuideManger* m = manger.get();
  if (!m) return;
  if (m->width <= 0 || m->length <= 0) {
    engine::log::Warning("guide mask: screen size {} x {} is not usable; no tall-screen correction", m->width,
                         m->length);
    return;
  }
  // Narrower than the reference: the layout is stretched to the width and the extra height
  // is shared between top and bottom.
  if (m->width / m->length < kRawAspect) ratio = (m->length / (m->width / kRawWidth) - kRawLength) * 0.5f;
}

void MaskShaderSet::SetMaskPos(float x, float y, float radius) {
  if (engine::Graphic* g = material.get()) g->material.SetFloat("_MaskType", 0);
  SetOrigin({x, y, radius, 20});
}

void MaskShaderSet::SetMaskPosJu(float x1, float y1, float x2, float y2) {
  if (engine::Graphic* g = material.get()) g->material.SetFloat("_MaskType", 1);
  SetOrigin({x1, Corrected(y1), x2, Corrected(y2)});
}

engine::Vec2 MaskShaderSet::GetPos(float x, float y) const { return {x, Corrected(y)}; }

// y = 0 counts as the upper half and moves up.
float MaskShaderSet::Corrected(float y) const {
  NewPlayerGuideManger* m = manger.get();
  if (m && (m->guiteIndex == 9 || m->guiteIndex == 10)) return y;
  return y < 0 ? y - ratio : y + ratio;
}

void MaskShaderSet::SetOrigin(const std::array<float, 4>& v) {
  if (engine::Graphic* g = material.get()) g->material.SetVector("_Origin", v);
}
