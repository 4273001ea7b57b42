#include "battle/projectiles/StarBullect.hpp"

#include "battle/monsters/MonsterPic.hpp"

// The touched object's "Hit" with the value: on a monster that is its tower-hit entry.
void StarBullect::OnTriggerEnter2D(engine::Collider2D& other) {
  engine::GameObject& hit = other.gameObject();
  if (!other.CompareTag("Monster") || !hit.activeInHierarchy()) return;
  if (MonsterPic* monster = hit.GetComponent<MonsterPic>()) monster->Hit(attackValue);
}
