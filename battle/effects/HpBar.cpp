#include "battle/effects/HpBar.hpp"

#include "battle/monsters/MonsterPic.hpp"

namespace {
const engine::Vec3 kAbove{0, 50, 0};
}  // namespace

void HpBar::Init(MonsterPic* monsterPic) {
  monster = monsterPic;
  if (transform().childCount() > 0) hpbar = transform().GetChild(0)->gameObject().GetComponent<engine::Image>();
  if (monsterPic) transform().SetParent(&monsterPic->transform());
  transform().SetLocalPosition(kAbove);
}

void HpBar::Show(int hp) {
  gameObject().SetActive(true);
  maxHp = hp;
  if (engine::Image* fill = hpbar.get()) fill->SetFillAmount(1);
}

void HpBar::UpdateMove() {
  if (MonsterPic* m = monster.get()) transform().SetPosition(m->transform().position() + kAbove);
}

void HpBar::UpdateUI(int hp) {
  engine::Image* fill = hpbar.get();
  if (!fill) return;
  // A bar shown with no health has nothing to divide by: it is full while health is left.
  if (maxHp <= 0) {
    fill->SetFillAmount(hp > 0 ? 1.0f : 0.0f);
    return;
  }
  fill->SetFillAmount(float(hp) / float(maxHp));
}
