/*
 * Runs the title, settings and loading panels, which find their parts by child name in OnCreate
 * and react to button clicks after that. A panel opens another by asking the shared UIFacade for
 * it by name and calling its EnterPanel. Slides are tweens prepared once and then played forward
 * or backwards. Parts, facade and managers may be absent: the code tests for them and skips the
 * step or logs a warning.
 */
#include "framework/LegacyPanels.hpp"

#include <string>

#include "engine/log.hpp"
#include "framework/GameManager.hpp"
#include "framework/PlayerManager.hpp"
#include "framework/UIFacade.hpp"

namespace {

// Does nothing when the reference is empty, so a page absent from the template is skipped.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (engine::GameObject* g = go.get()) g->SetActive(on);
}

// A half-second slide that waits to be played. Auto-kill is off because the same tween is played
// forward and backwards again and again; otherwise it would be gone after its first run.
engine::Tween PreparedMoveX(engine::Transform& t, float to) {
  return engine::tween::LocalMoveX(t, to, 0.5f).SetAutoKill(false).Pause();
}

}  // namespace

// ---- MainPanel ----

void MainPanel::OnCreate() {
  BasePanel::OnCreate();
  transform().SetSiblingIndex(8);
  if (engine::Transform* carrot = transform().Find("Emp_Carrot")) carrotAnimator = carrot->gameObject().GetComponent<engine::Animator>();
  monsterTrans = transform().Find("Img_Monster");
  cloudTrans = transform().Find("Img_Cloud");
  if (carrotAnimator) carrotAnimator->Play("CarrotGrow");
  mainPanelTween[0] = PreparedMoveX(transform(), 1920);
  mainPanelTween[1] = PreparedMoveX(transform(), -1920);
  PlayUITween();
}

// Both loops run without end: the monster goes to y 412.5 and back, one second each way, while the
// cloud takes five seconds to reach x 975 and then jumps to its start.
void MainPanel::PlayUITween() {
  if (engine::Transform* monster = monsterTrans.get())
    engine::tween::LocalMoveY(*monster, 412.5f, 1).SetLoops(-1, engine::LoopType::Yoyo);
  if (engine::Transform* cloud = cloudTrans.get())
    engine::tween::LocalMoveX(*cloud, 975, 5).SetLoops(-1, engine::LoopType::Restart);
}

void MainPanel::EnterPanel() {
  transform().SetSiblingIndex(8);
  if (carrotAnimator) carrotAnimator->Play("CarrotGrow");
  // Undoes the slide chosen by the last MoveToRight or MoveToLeft. Until one of them has run,
  // exitTween is an empty default and must not be played.
  if (exitChosen_) exitTween.PlayBackwards();
  if (engine::Transform* cloud = cloudTrans.get()) cloud->gameObject().SetActive(true);
}

void MainPanel::ExitPanel() {
  if (exitChosen_) exitTween.PlayForward();
  if (engine::Transform* cloud = cloudTrans.get()) cloud->gameObject().SetActive(false);
}

void MainPanel::MoveToRight() {
  if (mUIFacade) mUIFacade->PlayButtonAudioClip();
  // The tween is chosen before the other panel is entered, and ExitPanel and EnterPanel then play
  // this choice.
  exitTween = mainPanelTween[0];
  exitChosen_ = true;
  EnterByName("SetPanel");
}

void MainPanel::MoveToLeft() {
  if (mUIFacade) mUIFacade->PlayButtonAudioClip();
  exitTween = mainPanelTween[1];
  exitChosen_ = true;
  EnterByName("HelpPanel");
}

void MainPanel::ToBossModelScene() {
  if (mUIFacade) mUIFacade->PlayButtonAudioClip();
  EnterByName("GameLoadPanel");
}

void MainPanel::ToMonsterNestScene() {
  if (mUIFacade) mUIFacade->PlayButtonAudioClip();
  EnterByName("GameLoadPanel");
}

// Saves before quitting. Without a PlayerManager it warns and still quits.
void MainPanel::ExitGame() {
  if (mUIFacade) mUIFacade->PlayButtonAudioClip();
  GameManager* gm = GameManager::Instance;
  if (gm && gm->playerManager)
    gm->playerManager->SaveData();
  else
    engine::log::Warning("MainPanel: there is no PlayerManager to save on leaving");
  gameObject().world().Quit();
}

// A missing facade and an unknown name end the same way, with a warning and this panel left as it
// is.
void MainPanel::EnterByName(const char* name) {
  if (IBasePanel* panel = mUIFacade ? mUIFacade->GetPanel(name) : nullptr)
    panel->EnterPanel();
  else
    engine::log::Warning("MainPanel: no panel \"{}\" in this scene", name);
}

// ---- SetPanel ----

void SetPanel::OnCreate() {
  BasePanel::OnCreate();
  setPanelTween = PreparedMoveX(transform(), 0);
  auto child = [this](const char* path) -> engine::GameObject* {
    engine::Transform* t = transform().Find(path);
    return t ? &t->gameObject() : nullptr;
  };
  optionPageGo = child("OptionPage");
  statisticsPanelGo = child("StatisticsPage");
  producerPanel = child("ProducerPage");
  panel_ResetGo = child("Panel_Reset");
  if (engine::GameObject* go = child("OptionPage/Btn_EffectAudio")) img_Btn_EffectAudio = go->GetComponent<engine::Image>();
  if (engine::GameObject* go = child("OptionPage/Btn_BGAudio")) img_Btn_BGVideo = go->GetComponent<engine::Image>();
}

// Parks the panel one screen width to the left, from where setPanelTween brings it to x 0.
void SetPanel::InitPanel() {
  transform().SetLocalPosition({-1920, 0, 0});
  transform().SetSiblingIndex(2);
}

void SetPanel::EnterPanel() {
  // Picks the page before the slide, so the panel opens on its options whichever page was left
  // open.
  ShowOptionPage();
  setPanelTween.PlayForward();
}

void SetPanel::ExitPanel() {
  ButtonSound();
  setPanelTween.PlayBackwards();
  if (IBasePanel* main = mUIFacade ? mUIFacade->GetPanel("MainPanel") : nullptr) main->EnterPanel();
  // Runs after the title panel has taken sibling index 8, and puts this one back at index 2.
  InitPanel();
}

void SetPanel::MoveToCneter() { setPanelTween.PlayForward(); }

void SetPanel::ShowOptionPage() {
  // The sound belongs to a real change of page; when the options already show, as on a first
  // opening, it stays silent.
  if (optionPageGo && !optionPageGo->activeSelf()) {
    ButtonSound();
    optionPageGo->SetActive(true);
  }
  Show(statisticsPanelGo, false);
  Show(producerPanel, false);
}

void SetPanel::ShowStatisticsPage() {
  ButtonSound();
  Show(optionPageGo, false);
  Show(statisticsPanelGo, true);
  Show(producerPanel, false);
  ShowStatistics();
}

// Reads the record through the facade. Without one it warns and leaves the texts as they were.
void SetPanel::ShowStatistics() {
  const PlayerManager* record = mUIFacade ? mUIFacade->mPlayerManager : nullptr;
  if (!record) {
    engine::log::Warning("SetPanel: there is no PlayerManager to show");
    return;
  }
  const int values[] = {record->adventrueModelNum, record->burriedLevelNum, record->bossModelNum, record->coin,
                        record->killMonsterNum,    record->killBossNum,     record->clearItemNum};
  // Stops at the shorter of the two lists, so extra labels keep their text. Label 3, for example,
  // shows the coins.
  for (size_t i = 0; i < statisticesTexts.size() && i < std::size(values); ++i)
    if (engine::Text* text = statisticesTexts[i].get()) text->text = std::to_string(values[i]);
}

void SetPanel::ShowProducerPage() {
  ButtonSound();
  Show(optionPageGo, false);
  Show(statisticsPanelGo, false);
  Show(producerPanel, true);
}

void SetPanel::CloseOrOpenBGMusic() {
  ButtonSound();
  // This flag only picks the picture; the facade switches the music itself. Both are flipped once
  // per press, so they must start out alike. The first press turns true to false and shows sprite
  // 3.
  playBGMusic = !playBGMusic;
  if (mUIFacade) mUIFacade->CloseOrOpenBGMusic();
  const size_t sprite = playBGMusic ? 2 : 3;
  if (img_Btn_BGVideo && sprite < btnSprites.size()) img_Btn_BGVideo->sprite = btnSprites[sprite];
}

void SetPanel::CloseOrOpenEffectMusic() {
  ButtonSound();
  playEffectMusic = !playEffectMusic;
  if (mUIFacade) mUIFacade->CloseOrOpenEffectMusic();
  const size_t sprite = playEffectMusic ? 0 : 1;
  if (img_Btn_EffectAudio && sprite < btnSprites.size()) img_Btn_EffectAudio->sprite = btnSprites[sprite];
}

void SetPanel::ShowResetPanel() {
  ButtonSound();
  Show(panel_ResetGo, true);
}

void SetPanel::CloseResetPanel() {
  ButtonSound();
  Show(panel_ResetGo, false);
}

// Raises initPlayerManager before reading the data, then refreshes the statistics so that they
// show the record as it is after the read. The question closes even when there is no GameManager.
void SetPanel::ResetGame() {
  ButtonSound();
  GameManager* gm = GameManager::Instance;
  if (gm) {
    gm->initPlayerManager = true;
    if (gm->playerManager) gm->playerManager->ReadData();
  }
  ShowStatistics();
  CloseResetPanel();
}

void SetPanel::ButtonSound() {
  if (mUIFacade) mUIFacade->PlayButtonAudioClip();
}

// ---- GameLoadPanel ----

void GameLoadPanel::InitPanel() { gameObject().SetActive(false); }

// InitPanel left the object inactive, so it is activated here and moved to sibling index 8.
void GameLoadPanel::EnterPanel() {
  gameObject().SetActive(true);
  transform().SetSiblingIndex(8);
}
