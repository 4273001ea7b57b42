/*
 * Gives monsters debuffs that do no more than report to the manager that made them. Every probe
 * writes to the same offer list and counters, so the numbers are totals over all monsters and ids.
 */
#include "support/battle_recording_buffs.hpp"

#include <algorithm>

namespace testing_support {

namespace {
class Probe : public IbuffBase {
 public:
  Probe(RecordingBuffManager* owner, int id) : owner_(owner), id_(id) {}
  void Init(int) override {}
  bool ABuffToMonster(MonsterPic*, int value) override {
    owner_->offers.push_back({id_, value});
    // The offer is recorded before the answer, so refused ones are listed too. With kept holding
    // 7, ids 7 and 8 are both recorded but only 7 returns true.
    return std::find(owner_->kept.begin(), owner_->kept.end(), id_) != owner_->kept.end();
  }
  void ABuffRemoveMonster() override { ++owner_->removals; }
  void Update() override { ++owner_->ticks; }

 private:
  // Not owned: the manager must outlive its probes.
  RecordingBuffManager* owner_;
  int id_;
};
}  // namespace

std::vector<int> RecordingBuffManager::ids() const {
  std::vector<int> out;
  for (const Offer& o : offers) out.push_back(o.valueId);
  return out;
}

std::shared_ptr<IbuffBase> RecordingBuffManager::GetBuff(int v) { return std::make_shared<Probe>(this, v); }

RecordingBuffManager& InstallRecordingBuffs(engine::GameObject& battleScreen) {
  return battleScreen.AddComponent<RecordingBuffManager>();
}

}  // namespace testing_support
