/*
 * Shows queued messages one after another, using isCreat as the gate. Init finds the canvas and
 * opens the gate; OnUpdate takes one message, CreatTip shuts the gate and a timer opens it again.
 * Each tip then moves and fades by its own tween, independent of the queue.
 */
#include "framework/TipManger.hpp"

#include "engine/log.hpp"
#include "engine/tween.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/ui_rect.hpp"
#include "framework/GameManager.hpp"
#include "framework/TimerManager.hpp"

TipManger* TipManger::instance = nullptr;

void TipManger::Init() {
  // Without the canvas the gate stays shut, and messages wait in the queue.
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

// The start point is read once, so moving "pos" later does not affect new tips.
engine::Routine TipManger::WaitStarPos() {
  co_await engine::WaitEndOfFrame{};
  if (engine::Transform* canvas = par.get())
    if (engine::Transform* pos = canvas->Find("pos")) starPos = pos->position();
}

void TipManger::OnUpdate() {
  if (queue.empty() || !isCreat) return;
  std::string s = std::move(queue.front());
  queue.pop_front();
  CreatTip(s);
}

void TipManger::CreatTip(const std::string& s) {
  isCreat = false;
  // The next tip may start 0.2 s later, whether or not this one could be shown.
  engine::Ref<TipManger> self(this);
  // The timer can outlive this component, so the callback goes through a Ref and checks it.
  Singleton<TimerManager>::Instance().CreateTimer(0.2f, [self] {
    if (TipManger* t = self.get()) t->isCreat = true;
  });
  GameManager* gm = GameManager::Instance;
  engine::GameObject* tip = gm ? gm->GetGameObjectResource(FactoryType::GameFactory, "stringTip", par.get()) : nullptr;
  if (!tip) {
    engine::log::Error("tip \"{}\" not shown: no \"stringTip\" could be made", s);
    return;
  }
  tip->transform().SetPosition(starPos);
  if (auto* text = tip->GetComponentInChildren<engine::Text>(true)) text->text = s;
  engine::Ref<engine::GameObject> tipRef(tip);
  engine::Ref<engine::CanvasGroup> group(tip->GetComponent<engine::CanvasGroup>());
  engine::Vec3 start = starPos;
  // The value runs from 0 to 2 and drives both effects. Up to 1 the tip only rises; at 1.5 it is
  // 300 units above its start with alpha 0.5, and at 2 it is 400 above and invisible.
  engine::tween::Value(0, 2, 2.5f, [tipRef, group, start](float v) {
    engine::GameObject* t = tipRef.get();
    if (!t) return;
    t->transform().SetPosition({start.x, start.y + 200 * v, 0});
    if (v > 1)
      if (engine::CanvasGroup* g = group.get()) g->alpha = 1 - (v - 1);
  })
      .SetLink(*tip)
      .OnComplete([tipRef] {
        if (engine::GameObject* t = tipRef.get()) t->world().Destroy(t);
      });
}
