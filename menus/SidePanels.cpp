/*
 * Runs four pop-up panels and pays two one-time rewards straight into the player's record.
 * InitPanel wires the buttons and hides the panel, EnterPanel shows it again, and the button
 * handlers do the rest. The share reward waits for the SDK's callback, while the side-bar reward
 * is paid within the click itself. Both check a flag in playerData before paying, so that flag,
 * and not the panel's look, decides whether a reward is still due. The hub is refreshed after a
 * grant, once the new totals are in the record.
 */
#include "menus/SidePanels.hpp"

#include <string_view>

#include "data/DataManager.hpp"
#include "data/RecordRanges.hpp"
#include "engine/log.hpp"
#include "framework/GameController.hpp"
#include "framework/Singleton.hpp"
#include "framework/TipManger.hpp"
#include "framework/UIFacade.hpp"
#include "menus/EconomyGrants.hpp"
#include "menus/MainToBattlePlane.hpp"
#include "platform/GameSDKManager.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

using economy::GrantDiamonds;
using economy::RefreshHub;

// Draws the panel on top.
void Open(BasePanel& panel) {
  panel.gameObject().SetActive(true);
  panel.transform().SetAsLastSibling();
}

void Hide(BasePanel& panel) { panel.gameObject().SetActive(false); }

}  // namespace

// ---- ShareFriendsPanel ----

void ShareFriendsPanel::InitPanel() {
  if (ShareBtn) ShareBtn->onClick.AddListener(this, &ShareFriendsPanel::ShareBtnClick);
  if (CloseBtn) CloseBtn->onClick.AddListener(this, &ShareFriendsPanel::Close);
  Hide(*this);
}

void ShareFriendsPanel::EnterPanel() {
  DataManager* dm = DataManager::Instance();
  // The reward row shows just while the share reward is still due. Without a DataManager it is
  // hidden too, since ShareCallback could not pay it then.
  if (RewardPar) RewardPar->SetActive(dm && !dm->playerData.FirstShared);
  Open(*this);
}

void ShareFriendsPanel::ShareBtnClick() {
  // The answer may come after the panel is gone, so the callback holds a Ref and checks it; a
  // captured raw this could dangle by then.
  engine::Ref<ShareFriendsPanel> self(this);
  Singleton<GameSDKManager>::Instance().ShareAppMessage([self](bool succeed) {
    if (ShareFriendsPanel* panel = self.get()) panel->ShareCallback(succeed);
  });
}

void ShareFriendsPanel::ShareCallback(bool succeed) {
  DataManager* dm = DataManager::Instance();
  if (!succeed) {
    if (TipManger::instance) TipManger::instance->AddTip("分享失败！");
    return;
  }
  // A second answer for one share never pays twice.
  if (!dm || dm->playerData.FirstShared) return;
  PlayerData& p = dm->playerData;
  p.FirstShared = true;
  Grow(p.freeAdCouponsCount, 1);
  GrantDiamonds(p, kDiamonds);
  Hide(*this);
  RefreshHub();
}

void ShareFriendsPanel::Close() {
  PlayEffect("2所有返回或关闭按钮");
  Hide(*this);
}

// ---- CeBianlanGuangGaoPlane ----

void CeBianlanGuangGaoPlane::InitPanel() {
  if (button) button->onClick.AddListener(this, &CeBianlanGuangGaoPlane::ToGuangGao);
  if (close) close->onClick.AddListener(this, &CeBianlanGuangGaoPlane::Close);
  DataManager* dm = DataManager::Instance();
  if (dm && dm->playerData.isHideCBL) ShowTaken();
  Hide(*this);
}

void CeBianlanGuangGaoPlane::EnterPanel() { Open(*this); }

void CeBianlanGuangGaoPlane::ToGuangGao() {
  DataManager* dm = DataManager::Instance();
  // A reward that is taken or not on offer turns the press into a mere analytics event and leaves
  // the panel open.
  if (!dm || dm->playerData.isHideCBL || !isToGift) {
    TDAnalyticsManager::instance().UI_SidebarIn_Click();
    return;
  }
  // With the battle tab present the hiding is left to it; without the tab the flag is set here, so
  // that the next press ends in the early return above.
  if (MainToBattlePlane* tab = mUIFacade ? mUIFacade->GetPanel<MainToBattlePlane>("MainToBattlePlane") : nullptr) {
    tab->HideCeBianLan();
  } else {
    dm->playerData.isHideCBL = true;
  }
  GrantDiamonds(dm->playerData, kDiamonds);
  RefreshHub();
  Hide(*this);
  // Hide keeps the object, so its next opening must already show the taken look.
  ShowTaken();
}

void CeBianlanGuangGaoPlane::Close() {
  TDAnalyticsManager::instance().UI_Sidebar_Close();
  PlayEffect("2所有返回或关闭按钮");
  Hide(*this);
}

void CeBianlanGuangGaoPlane::ShowTaken() {
  if (text) text->text = "跳转侧边栏";
  for (const engine::Ref<engine::Image>& image : images)
    if (image) image->gameObject().SetActive(false);
  if (hideText) hideText->gameObject().SetActive(false);
}

// ---- CreateShortCutPanel ----

void CreateShortCutPanel::InitPanel() {
  if (GoCreatBtn) GoCreatBtn->onClick.AddListener(this, &CreateShortCutPanel::ClickCreatBtn);
  if (CloseBtn) CloseBtn->onClick.AddListener(this, &CreateShortCutPanel::Close);
  Hide(*this);
}

void CreateShortCutPanel::EnterPanel() {
  DataManager* dm = DataManager::Instance();
  if (changeParent) changeParent->SetActive(dm && !dm->playerData.isCreatShortCut);
  Open(*this);
}

// Making the shortcut belongs to the host, not to the game.
void CreateShortCutPanel::ClickCreatBtn() { PlayEffect("1按钮点击"); }

void CreateShortCutPanel::Close() {
  PlayEffect("2所有返回或关闭按钮");
  Hide(*this);
}

// ---- RankingPlane ----

void RankingPlane::InitPanel() {
  SetButAction();
  Hide(*this);
}

void RankingPlane::EnterPanel() { Open(*this); }

void RankingPlane::SetButAction() {
  // The button is found by its object name at run time, so the child must stay a direct child
  // called "close".
  engine::Transform* child = transform().Find("close");
  close = child ? child->gameObject().GetComponent<engine::Button>() : nullptr;
  if (close) close->onClick.AddListener(this, &RankingPlane::CloseThis);
}

void RankingPlane::CloseThis() { Hide(*this); }
