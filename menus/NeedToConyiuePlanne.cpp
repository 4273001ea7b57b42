/*
 * Asks the player whether to resume a saved battle and carries out the answer. Init has to run
 * first: it stores the battle tab and wires the three buttons whose handlers either start the
 * saved level or give the run up. The shared state is DataManager's continueToChallengeDate, which
 * a yes reads and whose flag a refusal clears. A resume keeps a strict order: check the saved
 * level, switch to it, lend the power, start the battle, and only then fill the build panel.
 */
#include "menus/NeedToConyiuePlanne.hpp"

#include "battle/screen/ChanceGameSpeedMaxPlane.hpp"
#include "battle/screen/DesertBattlePlane.hpp"
#include "board/DargModelPanel.hpp"
#include "data/DataManager.hpp"
#include "engine/log.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "framework/TipManger.hpp"
#include "menus/MainToActivityPlane.hpp"
#include "menus/MainToBattlePlane.hpp"
#include "platform/TDAnalyticsManager.hpp"

namespace {

void PlayEffect(const char* clip) {
  if (GameController* gc = GameController::Instance) gc->PlayEffectMusic(clip, 1);
}

}  // namespace

void NeedToConyiuePlanne::Init(MainToBattlePlane* tab) {
  mainToBattlePlane = tab;
  if (engine::Transform* des = transform().Find("NormalPopPanel/PopBg/Des"))
    text = des->gameObject().GetComponent<engine::Text>();
  else
    engine::log::Error("NeedToConyiuePlanne: the prompt has no \"NormalPopPanel/PopBg/Des\"");
  if (engine::Button* b = need.get()) b->onClick.AddListener(this, &NeedToConyiuePlanne::ClickNeed);
  if (engine::Button* b = no.get()) b->onClick.AddListener(this, &NeedToConyiuePlanne::ClickNo);
  if (engine::Button* b = close.get()) b->onClick.AddListener(this, &NeedToConyiuePlanne::ClickClose);
}

void NeedToConyiuePlanne::Show() {
  if (GameManager::Instance && GameManager::Instance->isUnOpenContiue) return;
  gameObject().SetActive(true);
  if (TipManger* tips = TipManger::instance; tips && tips->par) transform().SetParent(tips->par.get(), false);
  if (engine::Text* t = text.get()) t->text = "还有未完成的战斗\n要继续战斗吗？";
  // The order counts among the children of the current parent, so this has to follow the SetParent
  // call.
  transform().SetAsLastSibling();
}

void NeedToConyiuePlanne::Hide() { gameObject().SetActive(false); }

void NeedToConyiuePlanne::Drop() {
  // Only the flag is cleared; the other fields of the saved run keep their values.
  if (DataManager* dm = DataManager::Instance()) dm->continueToChallengeDate.isNeedContine = false;
  SetThreeSpeedButAlive();
}

void NeedToConyiuePlanne::SetThreeSpeedButAlive() {
  DesertBattlePlane* plane = DesertBattlePlane::Registered();
  ChanceGameSpeedMaxPlane* offer = plane ? plane->chanceGameSpeedMaxPlane.get() : nullptr;
  if (engine::GameObject* but = offer ? offer->but.get() : nullptr) but->SetActive(true);
}

void NeedToConyiuePlanne::ClickNeed() {
  PlayEffect("1按钮点击");
  Hide();
  DataManager* dm = DataManager::Instance();
  MainToBattlePlane* tab = mainToBattlePlane.get();
  GameManager* gm = GameManager::Instance;
  // The prompt is already hidden here, so if one of these is absent the click merely closes it and
  // the run stays saved.
  if (!dm || !tab || !gm) return;
  const ContinueToChallengeDate& saved = dm->continueToChallengeDate;
  // Stays null for an ordinary run, and that null is what selects the battle tab's GameStar below.
  MainToActivityPlane* activity = saved.isEndLess ? MainToActivityPlane::Registered() : nullptr;
  if (saved.isEndLess && !activity) {
    engine::log::Error("NeedToConyiuePlanne: no activity tab to continue the saved endless run; it stays saved");
    return;
  }
  // Tested before the level and the power are touched, so this exit has nothing to undo.
  if (!dm->levelExcelData.GetLevelExcelItem(saved.nowLevel)) {
    engine::log::Error("NeedToConyiuePlanne: the saved run names level {}, which the level table lacks; it is dropped",
                       saved.nowLevel);
    Drop();
    return;
  }
  // Kept so that a refused start can put the earlier level back.
  const int shownLevel = gm->nowLevel;
  gm->nowLevel = saved.nowLevel;
  // The start spends the power again, so resuming costs none; a refused start gets nothing.
  dm->playerData.power += kPower;
  const bool started = activity ? activity->ContiueToEndLess() : tab->GameStar();
  if (!started) {
    // With 12 power the loan makes 17; a refusal takes it back to 12, and a start that spends 5
    // ends at 12 as well.
    dm->playerData.power -= kPower;
    gm->nowLevel = shownLevel;
    engine::log::Info("NeedToConyiuePlanne: the {} refused the start; the saved run stays saved",
                      activity ? "activity tab" : "battle tab");
    return;
  }
  TDAnalyticsManager::instance().One_Power_Number(kPower);
  if (DargModelPanel* panel = DargModelPanel::Registered())
    panel->CreatItemWithData();
  else
    engine::log::Error("NeedToConyiuePlanne: no build panel to restore the saved run into");
}

void NeedToConyiuePlanne::ClickNo() {
  PlayEffect("1按钮点击");
  Hide();
  Drop();
}

// Has the same outcome as ClickNo; only the sound differs.
void NeedToConyiuePlanne::ClickClose() {
  PlayEffect("2所有返回或关闭按钮");
  Hide();
  Drop();
}
