/*
 * Runs one prize label from enabling to hand-back. OnEnable starts the move and both fades, and
 * the end of the text fade calls DestoryCoin, which resets the label and returns its parent
 * object. The prize must be set before the object is enabled, because ShowCoin reads it at once.
 */
#include "framework/CoinMove.hpp"

#include <string>

#include "engine/log.hpp"
#include "engine/tween.hpp"
#include "engine/tween_ui.hpp"
#include "framework/GameController.hpp"

void CoinMove::OnCreate() {
  if (engine::Transform* t = transform().Find("Tex_Coin")) coinText = t->gameObject().GetComponent<engine::Text>();
  if (engine::Transform* t = transform().Find("Img_Coin")) coinImage = t->gameObject().GetComponent<engine::Image>();
  if (!coinText || !coinImage)
    engine::log::Error("CoinMove on \"{}\" lacks its \"Tex_Coin\" text or \"Img_Coin\" image", gameObject().name());
  if (GameController* gc = GameController::Instance) {
    coinSprites[0] = gc->GetSprite("NormalMordel/Game/Coin");
    coinSprites[1] = gc->GetSprite("NormalMordel/Game/ManyCoin");
  }
}

void CoinMove::OnEnable() { ShowCoin(); }

void CoinMove::ShowCoin() {
  // White with zero alpha, so a white label fades without changing colour.
  const engine::Color gone{1, 1, 1, 0};
  engine::tween::LocalMoveY(transform(), 60, 0.5f);
  if (engine::Image* image = coinImage.get()) {
    // A prize of 499 shows the first sprite, 500 the second.
    image->sprite = coinSprites[prize >= 500 ? 1 : 0];
    engine::tween::ToColor(*image, gone, 0.5f);
  }
  if (engine::Text* text = coinText.get()) {
    text->text = std::to_string(prize);
    // Only the text fade carries the callback, so the hand-back happens once, and not at all
    // without a text.
    engine::tween::ToColor(*text, gone, 0.5f).OnComplete([this] { DestoryCoin(); });
  }
}

void CoinMove::DestoryCoin() {
  // Undoes the move and the fades, so another enable would start from the origin and fully
  // visible.
  transform().SetLocalPosition({});
  if (engine::Image* image = coinImage.get()) image->color = engine::Color::white();
  if (engine::Text* text = coinText.get()) text->color = engine::Color::white();
  engine::Transform* parent = transform().parent();
  if (!parent || !GameController::Instance) {
    engine::log::Error("CoinMove on \"{}\": no parent or no GameController to hand it back to", gameObject().name());
    return;
  }
  // The parent is handed back because this component sits on a child of the created object.
  GameController::Instance->PushGameObjectToFactory("CoinCanvas", &parent->gameObject());
}
