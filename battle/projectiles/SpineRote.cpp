/*
 * Turns the picture node, looked up once in Init, on every update.
 */
#include "battle/projectiles/SpineRote.hpp"

void SpineRote::Init(engine::Transform*) { rote = transform().Find("Spine/Rote"); }

void SpineRote::OnUpdate() {
  if (engine::Transform* r = rote.get()) r->SetRight(-transform().right());
}
