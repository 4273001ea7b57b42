#include "framework/TipManger.hpp"

#include "engine/log.hpp"

TipManger* TipManger::instance = nullptr;

void TipManger::Init() {
  engine::GameObject* canvas = engine::World::Current().Find("TipCanvas");
  if (!canvas) {
    engine::log::Error("no object \"TipCanvas\" for the tips");
    return;
  }
  par = &canvas->transform();
  synthersisPar = canvas->transform().Find("synPar");
  tuJianPar = canvas->transform().Find("TuJianPar");
  sysDeilnfoPlane = canvas->transform().Find("sysDeilnfoPlane");
  isCreat = true;
  StartRoutine(WaitStarPos());
}

engine::Routine TipManger::WaitStarPos() {
  co_await engine::WaitEndOfFrame{};
  if (engine::Transform* canvas = par.get())
    if (engine::Transform* pos = canvas->Find("pos")) starPos = pos->position();
}
