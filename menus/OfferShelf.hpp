#pragma once
// The special-offer shelf of the shop tab: slot 0 the daily free diamonds, slots 1 to 5 five
// goods of the gift-box table (two for coins, three for diamonds) at their discounts, and the
// detail pop-up that confirms a purchase.
#include "engine/math.hpp"
#include "engine/routine.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"

class MainToShopPlane;
struct GiftBoxExcelItem;

// A discount class: 0, 1, 2 discounted, 3 full price.
float DiscountFactor(int discountClass);
// The price paid: factor x list price in single precision, cut toward zero.
int DiscountedPrice(int discountClass, int listPrice);

class SpecialShopGood : public engine::Component {
 public:
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Image> discountIcon;
  engine::Ref<engine::Text> numText;
  engine::Ref<engine::Text> priceText;
  engine::Ref<engine::Image> currency;
  const GiftBoxExcelItem* item1 = nullptr;
  engine::Ref<engine::Button> buyButton;
  // 0 the free-diamond slot, 1 a coin good, 2 a diamond good.
  int state = 0;
  engine::Ref<MainToShopPlane> mainToShopPlane;
  engine::Vec3 starPos;
  int index = 0;

  void Init(MainToShopPlane* mainToShopPlane);
  void InitIcon(int v, int index);
  void InitDamind(int v, int index);
  void SetIConWithId(int v);
  void LookCanBy(int v);
  void InitOnlyHaveCoin();
  void Buy();
  void ByWithCoin();
  void ByWithDiamond();
  void BuySucess();
  // The discount factor of this slot's position.
  float NumWithDiscount() const;
  // What this slot's good costs in its currency.
  int Price() const;
  // The discount class of this slot's position; 3 when the record has none.
  int DiscountClass() const;

 private:
  void SoldOut();
  void FreeDiamonds();
};

class SpecialGoodDataPlane : public engine::Component {
 public:
  engine::Ref<engine::Button> close;
  engine::Ref<engine::Button> buy;
  engine::Ref<engine::Image> image;
  engine::Ref<engine::Image> image_bg;
  engine::Ref<engine::Text> textPrice;
  engine::Ref<engine::Text> textDes;
  engine::Ref<engine::Text> textNum;
  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Image> suipian;

  void Init();
  // v 1 the coin purchase, 2 the diamond purchase.
  void Enter(SpecialShopGood* specialShopGood, int v);
  engine::Routine CheckBiaoDian(engine::Ref<engine::Text> text);

 private:
  void Purchase(engine::Ref<SpecialShopGood> good, bool coins);
};
