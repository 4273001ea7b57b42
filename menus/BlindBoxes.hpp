#pragma once
// The blind boxes of the shop tab: the box-opening pop-up and the two box previews.
#include <vector>

#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

class MainToShopPlane;

// The box-opening pop-up: tapped once, it opens and grants after 1.5 s.
class BoxTip : public engine::Component {
 public:
  static constexpr float kOpenSeconds = 1.5f;

  // Premium (gold) and ordinary (silver) box pictures: 0 throughout, 1 closed, 2 opened.
  std::vector<engine::Ref<engine::GameObject>> jinGames;
  std::vector<engine::Ref<engine::GameObject>> yinGames;
  engine::Ref<engine::Button> button;
  engine::Ref<MainToShopPlane> mainToShopPlane;
  // 1 premium by video, 2 premium by diamonds, 3 ordinary by video, 4 ordinary by diamonds.
  int state = 0;
  engine::Ref<engine::Text> text;
  bool isClick = false;

  void Init(MainToShopPlane* mainToShopPlane);
  void Init(int state);
  void OpenBox();

 private:
  bool Premium() const { return state == 1 || state == 2; }
  std::vector<engine::Ref<engine::GameObject>>& Box() { return Premium() ? jinGames : yinGames; }
  void Grant();
};

// What a box gives at the present level, with the same two ways to open it.
class ShopPlaneBoxYuLan : public engine::Component {
 public:
  engine::Ref<engine::Text> text1;
  engine::Ref<engine::Text> text2;
  engine::Ref<engine::Button> close;
  engine::Ref<engine::Button> vidoOpen;
  engine::Ref<engine::Button> dimainOpen;
  engine::Ref<MainToShopPlane> mainToShopPlane;

  void Init(MainToShopPlane* mainToShopPlane);
  void Enter();

 protected:
  explicit ShopPlaneBoxYuLan(int boxType) : boxType_(boxType) {}
  virtual void ShowPurple(int) {}

 private:
  void VideoOpen();
  void DiamondOpen();
  int boxType_;
};

class ShopPlaneBoxYuLan1 : public ShopPlaneBoxYuLan {
 public:
  ShopPlaneBoxYuLan1() : ShopPlaneBoxYuLan(1) {}
};

class ShopPlaneBoxYuLan2 : public ShopPlaneBoxYuLan {
 public:
  engine::Ref<engine::Text> text3;
  ShopPlaneBoxYuLan2() : ShopPlaneBoxYuLan(2) {}

 protected:
  void ShowPurple(int v) override;
};
