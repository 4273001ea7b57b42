#pragma once
// A floating coin-prize label: rises and fades, then goes back to the object factory.
#include <array>

#include "engine/resources.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

class CoinMove : public engine::Component {
 public:
  engine::Ref<engine::Text> coinText;
  engine::Ref<engine::Image> coinImage;
  std::array<const engine::Sprite*, 2> coinSprites{};
  int prize = 0;

  void OnCreate() override;
  void OnEnable() override;

  void ShowCoin();
  void DestoryCoin();
};
