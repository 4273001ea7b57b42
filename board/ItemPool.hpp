#pragma once
// The item tray, only as far as the tower pieces need it until the tray itself is built: the
// list of its entries, which lifted pieces leave, and the taking back of a returned piece, which
// here only lists it again. The draws, the fly-back and the spacing come with the tray.
#include <vector>

#include "engine/world.hpp"

class ItemPool : public engine::Component {
 public:
  // The tray's entries in display order; the drop rules look for merge partners among them.
  std::vector<engine::Ref<engine::Transform>> PoolTrans;

  // A lifted piece leaves the list.
  void RemoveItemPool(engine::Transform* obj);
  // A returned piece is listed again (once); it does not fly anywhere yet.
  void ItemReturnToPool(engine::Transform* enterTran);
  bool Holds(const engine::Transform* entry) const;

  void OnEnable() override;
  void OnDisable() override;
};
