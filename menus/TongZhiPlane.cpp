/*
 * Works through the queue in GameStatic::items and turns its front entry into a visible notice.
 * Init moves the pop-up under the UI canvas and binds the button to Show, so a click and an
 * outside call take the same path. Show removes one entry and passes it to ShoTongZhi, or closes
 * the pop-up when nothing is left. With two notices queued, the first two calls display them and
 * the third one closes.
 */
#include "menus/TongZhiPlane.hpp"

#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "engine/ui_rect.hpp"
#include "framework/FactoryType.hpp"
#include "framework/GameManager.hpp"
#include "framework/UIFacade.hpp"
#include "framework/UIManager.hpp"
#include "menus/NewPlayerGuideManger.hpp"

void TongZhiPlane::Init() {
  instance = this;
  GameManager* gm = GameManager::Instance;
  UIFacade* ui = gm && gm->uiManager ? gm->uiManager->mUIFacade.get() : nullptr;
  if (engine::Transform* canvas = ui ? ui->canvasTransform.get() : nullptr)
    transform().SetParent(canvas, true);
  else
    engine::log::Error("TongZhiPlane: no UI canvas; the notices stay under the battle tab");
  if (button) button->onClick.AddListener(this, &TongZhiPlane::Show);
}

void TongZhiPlane::Show() {
  if (!GameStatic::items.empty()) {
    gameObject().SetActive(true);
    transform().SetAsLastSibling();
    // Copied before the pop, since a reference to the front entry would dangle once it is removed.
    const TongZhiItem item = GameStatic::items.front();
    GameStatic::items.pop_front();
    ShoTongZhi(item);
    return;
  }
  gameObject().SetActive(false);
  DestroyPrefabs();
  DataManager* dm = DataManager::Instance();
  NewPlayerGuideManger* guide = NewPlayerGuideManger::instance;
  // An empty queue alone does not move the guide: it must stand at step 11 with levelState 1,
  // otherwise closing the pop-up is all that happens.
  if (!dm || !guide || guide->guiteIndex != 11 || dm->playerData.levelState != 1) return;
  // The last notice of the first clear hands the guide over to the bag tab.
  guide->ShowGuideWithID(12);
  if (engine::GameObject* hub = engine::World::Current().Find("MainPlaneCopyWithQuillaroPlane(Clone)"))
    if (engine::Transform* pos = hub->transform().Find("guitePos"))
      if (auto* rect = pos->gameObject().GetComponent<engine::RectTransform>()) {
        const engine::Vec2 at = rect->anchoredPosition();
        guide->SetCirPosWioutMask(at.x, at.y);
      }
  guide->AddOtherAction();
}

void TongZhiPlane::ShoTongZhi(const TongZhiItem& item) {
  // The previous notice may have left an object icon behind, which would otherwise stay next to
  // the new picture.
  DestroyPrefabs();
  GameManager* gm = GameManager::Instance;
  if (item.isPrefabs) {
    if (image) image->gameObject().SetActive(false);
    engine::GameObject* icon = gm ? gm->GetGameObjectResource(FactoryType::GameFactory, item.iconPath, &transform()) : nullptr;
    if (icon) {
      prefabs = icon;
      // The hidden image still serves as the place marker for the object icon.
      if (image) icon->transform().SetPosition(image->transform().position());
    } else {
      engine::log::Error("TongZhiPlane: the notice icon \"{}\" has no template", item.iconPath);
    }
  } else if (image) {
    image->gameObject().SetActive(true);
    image->sprite = gm ? gm->GetTexturePackerSprite(item.iconPath) : nullptr;
  }
  if (text) text->text = item.name;
  if (titleImage) {
    if (item.titileIndex >= 0 && size_t(item.titileIndex) < sprites.size())
      titleImage->sprite = sprites[size_t(item.titileIndex)];
    else
      engine::log::Error("TongZhiPlane: no title picture {} for the notice \"{}\"", item.titileIndex, item.name);
  }
  if (zhenZhuSprite) zhenZhuSprite->SetActive(item.titileIndex == 0);
}

void TongZhiPlane::DestroyPrefabs() {
  // Clearing the reference as well makes a repeated call harmless, which matters because both Show
  // and ShoTongZhi come through here.
  if (engine::GameObject* go = prefabs.get()) gameObject().world().Destroy(go);
  prefabs = {};
}
