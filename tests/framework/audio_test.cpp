#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio.hpp"
#include "engine/log.hpp"
#include "framework/AudioSourceManager.hpp"
#include "framework/GameController.hpp"
#include "framework/GameManager.hpp"
#include "support/services_fixture.hpp"

namespace {

using Kind = engine::AudioEvent::Kind;

class AudioTest : public ServicesTest {
 protected:
  explicit AudioTest(int sources = 4) : r(BuildServicesRoot(world, sources)) {
    // The editor lists of the controller, registered as start-up does.
    for (const char* name : {"1按钮点击", "5开战声音1", "7金币掉落"}) {
      world.resources().RegisterClip(std::string("Editor/") + name);
      const engine::AudioClip* clip = world.resources().LoadClip(std::string("Editor/") + name);
      audio().audioClips.emplace(clip->name, clip);
    }
    audio().InitAudioSource();
    world.resources().RegisterClip("Editor/4局外背景音乐", 30);
    world.resources().RegisterClip("Editor/3局内战斗背景音乐", 30);
    for (const char* name : {"Editor/4局外背景音乐", "Editor/3局内战斗背景音乐"}) {
      const engine::AudioClip* clip = world.resources().LoadClip(name);
      r.controller->audioMusicsDic.emplace(clip->name, clip);
    }
    music().loop = true;
  }
  AudioSourceManager& audio() { return *r.manager->audioSourceManager; }
  engine::AudioSource& source(size_t i) { return *audio().audioSource.at(i); }
  engine::AudioSource& music() { return source(0); }
  engine::AudioSource& effect(const std::string& name) { return *audio().AudioSources.at(name); }
  const engine::AudioClip* editorMusic(const std::string& name) { return r.controller->audioMusicsDic.at(name); }
  // Index of the root source that each one-shot event went to, in order.
  std::vector<size_t> OneShotSources() {
    std::vector<size_t> out;
    for (size_t i = 0; i < audio().audioSource.size(); ++i)
      for (const auto& e : source(i).events())
        if (e.kind == Kind::OneShot) out.push_back(i);
    return out;
  }
  ServicesRoot r;
};

TEST_F(AudioTest, EachRegisteredEffectGetsItsOwnSourceWithItsClip) {
  ASSERT_EQ(audio().AudioSources.size(), 3u);
  EXPECT_EQ(effect("5开战声音1").clip->name, "5开战声音1");
  EXPECT_NE(&effect("5开战声音1"), &effect("7金币掉落"));
  EXPECT_EQ(audio().audioSource.size(), 4u);  // the root's own sources only
}

TEST_F(AudioTest, NamedEffectRestartsOnItsSourceAtTheGivenPitchWhileOthersPlayAlongside) {
  r.controller->PlayEffectMusic("5开战声音1", 1.5f);
  player.Frame();
  r.controller->PlayEffectMusic("5开战声音1", 1.5f);
  r.controller->PlayEffectMusic("7金币掉落", 1.0f);
  const auto& events = effect("5开战声音1").events();
  ASSERT_EQ(events.size(), 2u);
  for (const auto& e : events) {
    EXPECT_EQ(e.kind, Kind::Play);
    EXPECT_EQ(e.clip, "5开战声音1");
    EXPECT_FLOAT_EQ(e.pitch, 1.5f);
  }
  EXPECT_TRUE(effect("5开战声音1").isPlaying());
  EXPECT_TRUE(effect("7金币掉落").isPlaying());
  EXPECT_FLOAT_EQ(effect("7金币掉落").pitch, 1.0f);
  for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(source(i).events().empty());
}

TEST_F(AudioTest, UnknownEffectLogsTheErrorAndPlaysNothing) {
  engine::log::Capture cap;
  r.controller->PlayEffectMusic("Boss来袭", 1.0f);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "未有音频：Boss来袭"));
  for (const auto& [name, src] : audio().AudioSources) EXPECT_TRUE(src->events().empty());
}

TEST_F(AudioTest, WithEffectsOffButtonsAndMusicStillPlay) {
  audio().CloseOrOpenEffectMusic();
  r.controller->PlayEffectMusic("5开战声音1", 1.0f);
  audio().PlayEffectMusic(editorMusic("4局外背景音乐"));
  EXPECT_TRUE(effect("5开战声音1").events().empty());
  EXPECT_TRUE(OneShotSources().empty());
  r.controller->PlayButtonMusic("3局内战斗背景音乐");
  r.controller->PlayBGMusic("4局外背景音乐");
  EXPECT_EQ(OneShotSources(), std::vector<size_t>{1});
  EXPECT_TRUE(music().isPlaying());
  audio().CloseOrOpenEffectMusic();
  r.controller->PlayEffectMusic("5开战声音1", 1.0f);
  EXPECT_EQ(effect("5开战声音1").events().size(), 1u);
}

struct RotationCase {
  int sources;
  std::vector<size_t> order;
};

class OneShotRotationTest : public AudioTest, public ::testing::WithParamInterface<RotationCase> {
 protected:
  OneShotRotationTest() : AudioTest(GetParam().sources) {}
};

TEST_P(OneShotRotationTest, AnonymousOneShotsStartOnSourceOneThenCycleFromSourceTwo) {
  std::vector<size_t> order;
  for (size_t n = 0; n < GetParam().order.size(); ++n) {
    for (size_t i = 0; i < audio().audioSource.size(); ++i) source(i).ClearEvents();
    audio().PlayEffectMusic(editorMusic("4局外背景音乐"));
    std::vector<size_t> got = OneShotSources();
    ASSERT_EQ(got.size(), 1u);
    order.push_back(got[0]);
  }
  EXPECT_EQ(order, GetParam().order);
}

INSTANTIATE_TEST_SUITE_P(Sources, OneShotRotationTest,
                         ::testing::Values(RotationCase{3, {1, 2, 2, 2}}, RotationCase{4, {1, 2, 3, 2, 3, 2}},
                                           RotationCase{5, {1, 2, 3, 4, 2, 3}}),
                         [](const auto& info) { return std::to_string(info.param.sources) + "Sources"; });

TEST_F(AudioTest, PlayingTheTrackThatPlaysDoesNotRestartItButAfterCloseItStartsAgain) {
  r.controller->PlayBGMusic("4局外背景音乐");
  player.Frame();
  r.controller->PlayBGMusic("4局外背景音乐");
  EXPECT_EQ(music().events().size(), 1u);
  r.controller->PlayBGMusic("3局内战斗背景音乐");
  audio().CloseBGMusic();
  r.controller->PlayBGMusic("3局内战斗背景音乐");
  std::vector<std::pair<Kind, std::string>> seen;
  for (const auto& e : music().events()) seen.emplace_back(e.kind, e.clip);
  EXPECT_EQ(seen, (std::vector<std::pair<Kind, std::string>>{{Kind::Play, "4局外背景音乐"},
                                                              {Kind::Play, "3局内战斗背景音乐"},
                                                              {Kind::Stop, "3局内战斗背景音乐"},
                                                              {Kind::Play, "3局内战斗背景音乐"}}));
}

TEST_F(AudioTest, MusicSwitchStopsAndResumesSourceZeroButDoesNotBlockPlayBGMusic) {
  r.controller->PlayBGMusic("4局外背景音乐");
  audio().CloseOrOpenBGMusic();
  EXPECT_FALSE(audio().playBGMusic);
  EXPECT_FALSE(music().isPlaying());
  r.controller->PlayBGMusic("3局内战斗背景音乐");
  EXPECT_TRUE(music().isPlaying());
  audio().CloseOrOpenBGMusic();
  EXPECT_TRUE(audio().playBGMusic);
  ASSERT_EQ(music().events().size(), 4u);
  EXPECT_EQ(music().events().back().kind, Kind::Play);
}

TEST_F(AudioTest, MusicComesFromTheEditorListBeforeTheClipFactory) {
  world.resources().RegisterClip("AudioSource/4局外背景音乐");
  world.resources().RegisterClip("AudioSource/Battle/Only");
  r.controller->PlayBGMusic("4局外背景音乐");
  EXPECT_EQ(music().events().back().asset, editorMusic("4局外背景音乐"));
  r.controller->PlayBGMusic("Battle/Only");
  EXPECT_EQ(music().events().back().asset, world.resources().LoadClip("AudioSource/Battle/Only"));
}

TEST_F(AudioTest, MissingMusicWarnsAndLeavesSourceZeroWithoutAClip) {
  engine::log::Capture cap;
  r.controller->PlayBGMusic("4局外背景音乐");
  r.controller->PlayBGMusic("Nope");
  EXPECT_TRUE(cap.Contains(engine::log::Level::Warning, "AudioClip加载失败,AudioSource/Nope"));
  EXPECT_EQ(music().clip, nullptr);
  EXPECT_FALSE(music().isPlaying());
}

TEST_F(AudioTest, EffectVolumeCoversButtonOneShotAndEffectSourcesButNotMusic) {
  audio().SetBgVolume(0.6f);
  audio().SetEffectVolume(0.25f);
  EXPECT_FLOAT_EQ(music().volume, 0.6f);
  for (size_t i = 1; i < 4; ++i) EXPECT_FLOAT_EQ(source(i).volume, 0.25f) << "source " << i;
  for (const auto& [name, src] : audio().AudioSources) EXPECT_FLOAT_EQ(src->volume, 0.25f) << name;
  EXPECT_FLOAT_EQ(audio().GetVolume(), 0.25f);
  // A stored volume out of range is held to 0..1.
  audio().SetBgVolume(4.0f);
  EXPECT_FLOAT_EQ(music().volume, 1.0f);
}

TEST_F(AudioTest, PagingSoundIsAnAnonymousOneShotOfTheFactoryClip) {
  world.resources().RegisterClip("AudioSource/Main/Paging");
  audio().PlayPagingAudioClip();
  ASSERT_EQ(source(1).events().size(), 1u);
  EXPECT_EQ(source(1).events()[0].asset, world.resources().LoadClip("AudioSource/Main/Paging"));
}

using ShortRootAudioTest = ServicesTest;

TEST_F(ShortRootAudioTest, RootWithTooFewSourcesIsReportedAndMissingSourcesAreSkipped) {
  engine::log::Capture cap;
  ServicesRoot r = BuildServicesRoot(world, 2);
  EXPECT_TRUE(cap.Contains(engine::log::Level::Error, "the root object has 2 audio sources, 3 are needed"));
  world.resources().RegisterClip("Editor/page");
  AudioSourceManager& audio = *r.manager->audioSourceManager;
  for (int i = 0; i < 3; ++i) audio.PlayEffectMusic(world.resources().LoadClip("Editor/page"));
  EXPECT_EQ(audio.audioSource[1]->events().size(), 1u);
  EXPECT_FLOAT_EQ(audio.GetVolume(), 1.0f);
}

}  // namespace
