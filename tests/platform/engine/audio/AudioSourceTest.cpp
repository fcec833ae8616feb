/*
 * Checks how an AudioSource turns its clip, loop flag and volume into voices on an audio device.
 * The source tests run scene objects in the fixture's engine and read back what the silent device
 * recorded, so they need no sound hardware. Frames must be run for a clip to reach its end. The
 * last test skips the source and drives the SDL mixer device directly.
 */
#include "platform/engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/engine/audio/MixerAudioDevice.h"
#include "platform/engine/audio/SilentAudioDevice.h"
#include "tests/platform/engine/EngineFixture.h"

namespace hm::engine {
namespace {

class AudioSourceTest : public test::EngineFixture {
protected:
    // The cast is unchecked, so the fixture's engine has to be running on a SilentAudioDevice.
    SilentAudioDevice& Device() { return static_cast<SilentAudioDevice&>(engine->AudioDevice()); }
};

TEST_F(AudioSourceTest, PlaysItsClipForTheClipsLengthOfRealTime) {
    Await(*Scenes().LoadSceneAsync("Effects"));
    auto* speaker = Scenes().Find("Speaker")->GetComponent<AudioSource>();
    ASSERT_NE(speaker, nullptr);
    EXPECT_FLOAT_EQ(speaker->Clip()->Length(), 0.1f);  // read from the WAV file
    ASSERT_EQ(Device().History().size(), 1u);           // played on awake
    EXPECT_EQ(Device().History()[0].clip, "sounds/Blip");
    EXPECT_TRUE(speaker->IsPlaying());
    engine->GetTime().SetTimeScale(0);  // sound runs on real time
    // Six frames of a sixtieth of a second add up to the clip's 0.1 s, even with game time frozen.
    for (int i = 0; i < 6; ++i) engine->RunFrame();
    EXPECT_FALSE(speaker->IsPlaying());
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheMainClipAndStopLeavesThem) {
    auto clip = engine->GetAssets().Load<AudioClip>("sounds/Blip");
    SceneObject& o = Scenes().CreateObject("Music");
    auto& source = o.AddComponent<AudioSource>();
    source.SetClip(clip);
    source.SetLoop(true);
    source.SetVolume(0.5f);
    source.Play();
    source.PlayOneShot(*clip, 0.5f);
    ASSERT_EQ(Device().History().size(), 2u);
    EXPECT_TRUE(Device().History()[0].loop);
    // The one-shot's own volume is scaled by the source's: 0.5 * 0.5 = 0.25.
    EXPECT_FLOAT_EQ(Device().History()[1].volume, 0.25f);
    // Half a second is five times the clip's length, so a source that ignored the loop flag would
    // be silent by now.
    for (int i = 0; i < 30; ++i) engine->RunFrame();
    EXPECT_TRUE(source.IsPlaying());  // looping
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
    source.Play();
    o.SetActive(false);  // disabling stops the main clip
    EXPECT_FALSE(source.IsPlaying());
    // One stop came from Stop() and one from the deactivation; the one-shot adds none.
    EXPECT_EQ(Device().StopCount(), 2);
}

TEST_F(AudioSourceTest, AClipWithoutItsFileIsAnAssetError) {
    try {
        engine->GetAssets().Load<AudioClip>("sounds/Missing");
        FAIL();
    } catch (const AssetException& e) {
        EXPECT_EQ(e.Field(), "file");
        EXPECT_NE(std::string(e.what()).find("Asset 'sounds/Missing', field 'file': no file "), std::string::npos);
    }
}

TEST_F(AudioSourceTest, TheMixerPlaysAndStopsClips) {
    // Must be set before the mixer opens, because SDL picks its driver when audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a real mixer without a sound card
    std::string error;
    auto mixer = MixerAudioDevice::TryOpen(error);
    if (!mixer) GTEST_SKIP() << "no SDL audio: " << error;
    auto clip = engine->GetAssets().Load<AudioClip>("sounds/Blip");
    const int voice = mixer->Play(*clip, 1.0f, true);
    ASSERT_GT(voice, 0);
    EXPECT_TRUE(mixer->IsPlaying(voice));
    mixer->Stop(voice);
    EXPECT_FALSE(mixer->IsPlaying(voice));
    EXPECT_FALSE(mixer->IsPlaying(12345));
}

}  // namespace
}  // namespace hm::engine
