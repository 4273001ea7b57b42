/*
 * Shows the player's sound, vibration and merge-effect settings and applies changes to them.
 * InitPanel wires the controls, hides the panel and brings controls and audio in line with the
 * stored values; EnterPanel then shows it and scales it up. The handlers write straight into the
 * shared PlayerData, and the volume ones also set the audio manager, but the save waits for
 * CloseBtnClick. Opening and closing share one tween handle, so each stops the other's animation
 * before starting its own.
 */
#include "menus/SettingPanel.hpp"

#include <string_view>

#include "battle/screen/DesertBattlePlane.hpp"
#include "data/DataManager.hpp"
#include "engine/tween.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/UIFacade.hpp"
#include "platform/TDAnalyticsManager.hpp"
#include "platform/sdk/KorvaneSdk.hpp"

namespace {

// Null while there is no game manager or it has no audio manager, so callers test the result.
AudioSourceManager* Audio() {
  GameManager* gm = GameManager::Instance;
  return gm ? gm->audioSourceManager.get() : nullptr;
}

PlayerData* Player() {
  DataManager* dm = DataManager::Instance();
  return dm ? &dm->playerData : nullptr;
}

template <class T>
void Show(const engine::Ref<T>& ref, bool on) {
  if (T* c = ref.get()) c->gameObject().SetActive(on);
}

}  // namespace

void SettingPanel::InitPanel() {
  if (MusicSlider) MusicSlider->onValueChanged.AddListener([this](float v) { MusicValueChange(v); });
  if (AudioSlider) AudioSlider->onValueChanged.AddListener([this](float v) { AudioValueChange(v); });
  const std::pair<engine::Ref<engine::Button>*, void (SettingPanel::*)()> buttons[] = {
      {&ZDOpenBtn, &SettingPanel::ZDOpenBtnClick},         {&ZDCloseBtn, &SettingPanel::ZDCloseBtnClick},
      {&HeChengOpenBtn, &SettingPanel::HeChengOpenBtnClick}, {&HeChengCloseBtn, &SettingPanel::HeChengCloseBtnClick},
      {&MoreGame, &SettingPanel::MoreGameClick},           {&CloseBtn, &SettingPanel::CloseBtnClick}};
  for (const auto& [button, handler] : buttons)
    if (engine::Button* b = button->get()) b->onClick.AddListener(this, handler);
  gameObject().SetActive(false);
  // Scale zero is the starting point for the first EnterPanel, which grows the panel to 1.
  transform().SetLocalScale({0, 0, 0});
  const PlayerData* p = Player();
  // Without player data the panel is still wired and hidden, but the sliders and switches keep the
  // state the template gave them.
  if (!p) return;
  // The stored volumes reach the sources even when a slider already shows them.
  if (MusicSlider) MusicSlider->SetValueWithoutNotify(p->MusicVolme);
  if (AudioSlider) AudioSlider->SetValueWithoutNotify(p->AudioVolme);
  MusicValueChange(p->MusicVolme);
  AudioValueChange(p->AudioVolme);
  // Of each pair, the button showing the current state is visible, and clicking it switches to the
  // other state. isCloseTowerLight is stored inverted, true meaning off, hence the swapped
  // negation in the second pair.
  Show(ZDOpenBtn, p->isZhenDong);
  Show(ZDCloseBtn, !p->isZhenDong);
  Show(HeChengOpenBtn, !p->isCloseTowerLight);
  Show(HeChengCloseBtn, p->isCloseTowerLight);
}

void SettingPanel::EnterPanel() {
  gameObject().SetActive(true);
  transform().SetAsLastSibling();
  scaling_.Kill();
  // Starts from whatever scale the panel has, so reopening halfway through a close grows it back
  // from there without a jump.
  scaling_ = engine::tween::Scale(transform(), 1.0f, 0.15f);
  Show(MoreGame, Korvane::KorvaneSdk::Instance().HasMoreGame());
}

void SettingPanel::MusicValueChange(float v) {
  if (PlayerData* p = Player()) p->MusicVolme = v;
  if (AudioSourceManager* audio = Audio()) audio->SetBgVolume(v);
}

void SettingPanel::AudioValueChange(float v) {
  if (PlayerData* p = Player()) p->AudioVolme = v;
  if (AudioSourceManager* audio = Audio()) audio->SetEffectVolume(v);
}

// Despite its name this turns vibration off: the visible "on" button was clicked, so the flag is
// cleared and the "off" button takes its place.
void SettingPanel::ZDOpenBtnClick() {
  PlayEffect("1按钮点击");
  if (PlayerData* p = Player()) p->isZhenDong = false;
  Show(ZDOpenBtn, false);
  Show(ZDCloseBtn, true);
}

void SettingPanel::ZDCloseBtnClick() {
  PlayEffect("1按钮点击");
  if (PlayerData* p = Player()) p->isZhenDong = true;
  Show(ZDCloseBtn, false);
  Show(ZDOpenBtn, true);
}

// Switches the merge effect off by setting the inverted flag to true.
void SettingPanel::HeChengOpenBtnClick() {
  PlayEffect("1按钮点击");
  if (PlayerData* p = Player()) p->isCloseTowerLight = true;
  Show(HeChengCloseBtn, true);
  Show(HeChengOpenBtn, false);
}

void SettingPanel::HeChengCloseBtnClick() {
  PlayEffect("1按钮点击");
  if (PlayerData* p = Player()) p->isCloseTowerLight = false;
  Show(HeChengCloseBtn, false);
  Show(HeChengOpenBtn, true);
}

void SettingPanel::MoreGameClick() { Korvane::KorvaneSdk::Instance().OpenMoreGame(); }

void SettingPanel::CloseBtnClick() {
  // The Ref lets the callback find out whether the object still exists when the 0.15 s animation
  // ends. Until then the panel stays active, while the analytics event, save and sound below run
  // at once.
  engine::Ref<engine::GameObject> self(&gameObject());
  scaling_.Kill();
  scaling_ = engine::tween::Scale(transform(), 0.0f, 0.15f).OnComplete([self] {
    if (engine::GameObject* go = self.get()) go->SetActive(false);
  });
  TDAnalyticsManager& td = TDAnalyticsManager::instance();
  // One of three close events is sent: endless battle, ordinary battle, or the battle tab when no
  // battle lies on top.
  if (OverBattle()) {
    const DesertBattlePlane* battle = mUIFacade ? mUIFacade->GetPanel<DesertBattlePlane>("DesertBattlePlane") : nullptr;
    if (battle && battle->isEndLess)
      td.UI_EC_Setting_Close();
    else
      td.UI_BattleIn_Setting_Close();
  } else {
    td.UI_BattleMain__Setting_Close();
  }
  if (DataManager* dm = DataManager::Instance()) dm->SaveData(true);
  PlayEffect("2所有返回或关闭按钮");
}

// Compares drawing order, where a higher sibling index is in front: tab at 2 and battle at 5 gives
// true, the reverse false. A missing or inactive battle screen gives false before the tab is
// looked at, and an active battle without a tab gives true.
bool SettingPanel::OverBattle() const {
  const DesertBattlePlane* battle = mUIFacade ? mUIFacade->GetPanel<DesertBattlePlane>("DesertBattlePlane") : nullptr;
  if (!battle || !battle->gameObject().activeInHierarchy()) return false;
  const BasePanel* tab = mUIFacade->GetPanel<BasePanel>("MainToBattlePlane");
  // The tab hangs under the hub, so only a shared parent makes the drawing order comparable.
  if (!tab || tab->transform().parent() != battle->transform().parent()) return true;
  return tab->transform().GetSiblingIndex() < battle->transform().GetSiblingIndex();
}
