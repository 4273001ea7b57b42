/*
 * Checks what an AudioSource records and how long it counts as playing, without listening to any
 * sound. Play, Stop and PlayOneShot leave entries in events(), while isPlaying() changes as the
 * player steps through frames of fixed length.
 */
#include "engine/audio.hpp"

#include <gtest/gtest.h>

#include "engine/player.hpp"
#include "engine/resources.hpp"
#include "engine/world.hpp"

using namespace engine;

namespace {

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    world.resources().RegisterClip("Sfx/hit", 1.0f);
    hit = world.resources().LoadClip("Sfx/hit");
  }
  World world;
  // An eighth of a second is exact in binary, so 8 frames add up to exactly the clip's 1 second.
  Player player{world, 0.125f};
  AudioSource& src = world.CreateObject("speaker").AddComponent<AudioSource>();
  const AudioClip* hit = nullptr;
};

TEST_F(AudioSourceTest, PlayRecordsClipPitchAndVolumeAndLastsTheClipLengthOverPitchInRealTime) {
  src.clip = hit;
  src.pitch = 2.0f;
  src.volume = 0.5f;
  src.Play();
  ASSERT_EQ(src.events().size(), 1u);
  const AudioEvent& e = src.events()[0];
  EXPECT_EQ(e.kind, AudioEvent::Kind::Play);
  EXPECT_EQ(e.clip, "hit");
  EXPECT_EQ(e.asset, hit);
  EXPECT_FLOAT_EQ(e.pitch, 2.0f);
  EXPECT_FLOAT_EQ(e.volume, 0.5f);
  // Sound runs on while the game is paused.
  world.time().timeScale = 0;
  // At pitch 2 the clip lasts 0.5 seconds, which is 4 frames: still playing after 3, over after
  // the fourth.
  player.Frames(3);
  EXPECT_TRUE(src.isPlaying());
  player.Frame();
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, PlayRestartsAPlayingClipAndALoopPlaysUntilStopped) {
  src.clip = hit;
  src.Play();
  player.Frames(6);
  src.Play();
  // Twelve frames are 1.5 seconds, longer than the clip, so it still plays only because the second
  // Play started it over.
  player.Frames(6);
  EXPECT_TRUE(src.isPlaying());
  src.loop = true;
  player.Frames(20);
  EXPECT_TRUE(src.isPlaying());
  src.Stop();
  EXPECT_FALSE(src.isPlaying());
  // Two plays and a stop: the loop's repeats in 2.5 seconds add no events.
  ASSERT_EQ(src.events().size(), 3u);
  EXPECT_EQ(src.events()[2].kind, AudioEvent::Kind::Stop);
}

TEST_F(AudioSourceTest, PlayWithoutAClipIsRecordedButNothingPlays) {
  src.Play();
  ASSERT_EQ(src.events().size(), 1u);
  EXPECT_EQ(src.events()[0].clip, "");
  EXPECT_EQ(src.events()[0].asset, nullptr);
  EXPECT_FALSE(src.isPlaying());
}

TEST_F(AudioSourceTest, OneShotOverlapsWithItsVolumeScaleAndLeavesThePlayingStateAlone) {
  src.volume = 0.8f;
  src.PlayOneShot(hit, 0.5f);
  src.PlayOneShot(nullptr);
  // The null one-shot leaves no event, unlike a Play without a clip.
  ASSERT_EQ(src.events().size(), 1u);
  EXPECT_EQ(src.events()[0].kind, AudioEvent::Kind::OneShot);
  EXPECT_FLOAT_EQ(src.events()[0].volume, 0.4f);
  EXPECT_FALSE(src.isPlaying());
}

}  // namespace
