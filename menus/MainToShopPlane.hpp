#pragma once
// The shop tab of the hub: the daily free coins and their videos, the two diamond-to-coin
// packs, the blind boxes with the shop's box level, the special-offer shelf with the daily free
// diamonds, the daily resets on the device date and on the server day, the countdown to
// midnight, and the fragment draws every reward panel shares. It hosts the reward pop-up.
#include <map>
#include <string>
#include <vector>

#include "engine/datetime.hpp"
#include "engine/int_dict.hpp"
#include "engine/math.hpp"
#include "engine/resources.hpp"
#include "engine/ui_controls.hpp"
#include "engine/ui_graphic.hpp"
#include "engine/world.hpp"
#include "framework/BasePanel.hpp"

class BoxTip;
class GiftPlane;
class ShopPlaneBoxYuLan1;
class ShopPlaneBoxYuLan2;
class SpecialGoodDataPlane;
class SpecialShopGood;
struct GiftBoxExcelItem;
struct SpecialShopExcelItem;
struct itemExcelItem;

class MainToShopPlane : public BasePanel {
 public:
  static constexpr int kFreeCoins = 500;
  static constexpr int kDailyCoinVideos = 10;
  static constexpr int kDailyDiamondVideos = 10;
  static constexpr int kDailyRefreshes = 20;
  static constexpr int kSmallPackDiamonds = 200;
  static constexpr int kSmallPackCoins = 1000;
  static constexpr int kBigPackDiamonds = 1000;
  static constexpr int kBigPackCoins = 8000;
  static constexpr int kOrdinaryBoxDiamonds = 20;
  static constexpr int kPremiumBoxDiamonds = 150;
  static constexpr int kMaxBoxLevel = 10;
  static constexpr int kFreeDiamonds = 150;

  engine::Ref<engine::Button> freeCoin;
  engine::Ref<engine::Button> fourCoin;
  engine::Ref<engine::Button> twelveCoin;
  engine::Ref<engine::Image> JiaoBiao;
  engine::Ref<engine::Image> Green;
  engine::Ref<engine::Text> freeCoinText;
  engine::Ref<engine::Button> voidoGiftOne;
  engine::Ref<engine::Button> diamondGiftOne;
  engine::Ref<engine::Button> voidoGiftTwo;
  engine::Ref<engine::Button> diamondGiftTwo;
  engine::Ref<engine::Image> playerGiftExp;
  engine::Ref<engine::Text> playerGiftLevelExpText;
  engine::Ref<engine::Text> playerGiftExpText;
  std::string parStr;
  engine::Ref<engine::Button> refSpecial;
  engine::Ref<engine::Image> Unlock;
  engine::Ref<engine::Text> SpecialText;
  std::vector<const itemExcelItem*> greenItem;
  std::vector<const itemExcelItem*> blueItem;
  std::vector<const itemExcelItem*> purpleItem;
  std::map<int, int> expDic;
  std::vector<int> speciaId;
  std::vector<engine::Ref<SpecialShopGood>> goods;
  std::vector<int> canBuyByCoin;
  std::vector<int> allBuySpecial;
  engine::Ref<GiftPlane> giftPlane;
  // Fragment frames by quality, index quality - 1.
  std::vector<const engine::Sprite*> sprites;
  engine::Ref<engine::Text> text1, text2, text3, text4, text5, textLevle;
  engine::Ref<engine::Button> right;
  engine::Ref<engine::Button> left;
  int nowLevel = 1;
  engine::Ref<engine::Button> closeYuLan;
  engine::Ref<engine::Button> openYuLan;
  engine::Ref<engine::GameObject> yuanPlane;
  engine::DateTime freeCoinTime, freeDamTime, autoRefSpecialTime, endLeddRefTime;
  // Discount badges by discount class 0 to 2.
  std::vector<const engine::Sprite*> discountSprite;
  engine::Ref<ShopPlaneBoxYuLan1> shopPlaneBoxYuLan1;
  engine::Ref<ShopPlaneBoxYuLan2> shopPlaneBoxYuLan2;
  engine::Ref<SpecialGoodDataPlane> specialGoodDataPlane;
  engine::Ref<engine::Button> one;
  engine::Ref<engine::Button> two;
  engine::Ref<engine::Text> timeText;
  bool isStar = false;
  engine::Ref<BoxTip> boxTip;
  engine::Ref<engine::ScrollRect> scrollRect;
  engine::Vec3 starPos;
  engine::DateTime time;

  void InitPanel() override;
  void EnterPanel() override;
  void ExitPanel() override;
  void OnDestroy() override;

  void RefTime(const std::string& obj);
  // A new server day: every daily counter of the shop starts again.
  void RefShopAndActivityPlane();
  // The hub redraws the balances and saves; every purchase ends with it.
  void UpdateMainPlane();
  // Scrolls to the coin offers at the bottom.
  void ShowUnder();
  const engine::Sprite* GetSpriteWithQuality(int quality) const;
  const engine::Sprite* GetSprite(int v) const;

  // The fragment draws; both add what they return to the bag.
  engine::IntDict<int> GetSuiPian(int green, int bule, int pur);
  engine::IntDict<int> GetSuiPian(int towers, int towersNum);
  int GetGreenDebris();

  void GetFreeCoin();
  void GetCoinOneHousand();
  void GetCoinEightHousand();
  void UpdateGetFreeCoinUI();

  // Blind boxes.
  void VoidoGiftOne();
  void DiamondGiftOne();
  void VoidoGiftTwo();
  void DiamondGiftTwo();
  void GetGigtWithPlayerLevel(int boxType, int damind);
  engine::IntDict<int> GetShopItemDeCount(const SpecialShopExcelItem& shopItem);
  void UpdateExpUI();
  void ShowLevleData(int level);
  // The shop's video buttons: the box opens only for a watched video.
  void OnClickVideoBox(int boxType);
  void OnClickDiamondBox(int boxType);

  // The special-offer shelf.
  void GetShopDate();
  void ShowSpeciaOffer() { GetShopDate(); }
  void SetDisData();
  void SetDisCount(int i);
  void UpdateSpecialGood();
  void RefSpecialPool();

  // The device-date check of the set-up.
  void InitAllData();

 private:
  void RefreshBadge(std::string_view path);
  // Ends the shelf's roll: a draw of an id not yet on the shelf, or none when `from` has none left.
  bool DrawDistinct(const std::vector<int>& from);
  void ResetFreeDiamonds();
  void ResetFreeCoins();
  void ResetShelf();
  void ResetEndlessDay();
  void BuyCoinPack(int diamonds, int coins, const char* what);
  void WireBoxes();
  void WireShelf();
  void WirePreviews();
  const SpecialShopExcelItem* BoxRow(int boxType, int level) const;
  void InitOfferDetail();
};

// "Prefabs/UIPanel/MainToShopPlane" and the pictures it shows.
void RegisterMainToShopPlaneTemplate(engine::Resources& resources);
