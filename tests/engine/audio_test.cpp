// Audio sources against the null backend's record: a one-shot plays over a loop without stopping it, and
// every voice follows the source's volume and mute.
#include <cstdint>

#include "platform/backend/null_backend.h"
#include "platform/engine/audio_source.h"
#include "tests/engine/engine_fixture.h"

namespace {

// A mono 16-bit PCM WAV of `seconds` of silence at 8 kHz.
std::string Wav(float seconds) {
  const uint32_t rate = 8000, samples = static_cast<uint32_t>(seconds * rate), bytes = samples * 2;
  std::string out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
  };
  out += "RIFF";
  u32(36 + bytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out += "data";
  u32(bytes);
  out.append(bytes, '\0');
  return out;
}

class Audio : public enginetest::EngineTest {
 protected:
  Audio() {
    assets.Write("sounds/loop.wav", Wav(1.0f));
    assets.Write("sounds/click.wav", Wav(0.1f));
    LoadText("Sound", R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "clip": "sounds/loop.wav", "loop": true, "playOnAwake": true}]}]})");
    source = ComponentAt<engine::AudioSource>("Music");
    std::string error;
    click = engine.assets().Clip("sounds/click.wav", error);
  }
  backend::NullBackend& backend() { return dynamic_cast<backend::NullBackend&>(engine.backend()); }
  // Volumes of the voices sounding now, by clip, in voice order.
  std::vector<std::string> Sounding() {
    std::vector<std::string> out;
    for (const auto& [id, voice] : backend().voices())
      out.push_back(voice.clip + " " + engine::FloatText(voice.volume) + (voice.loop ? " loop" : ""));
    return out;
  }
  engine::AudioSource* source = nullptr;
  std::shared_ptr<engine::AudioClip> click;
};

TEST_F(Audio, OneShotPlaysOverTheLoop) {
  ASSERT_NE(source, nullptr);
  ASSERT_NE(click, nullptr);
  EXPECT_EQ(engine.scenes().lastProblems(), std::vector<std::string>{});
  EXPECT_TRUE(source->isPlaying()) << "played on awake";
  source->PlayOneShot(click);
  EXPECT_EQ(Sounding(), (std::vector<std::string>{"loop 1 loop", "click 1"}));
  for (const auto& event : backend().soundEvents)
    EXPECT_NE(event.kind, backend::SoundEvent::Kind::Stop) << "nothing was stopped for the click";
  for (int i = 0; i < 12; ++i) engine.Frame(1.0 / 60);  // 0.2 s: the click is over
  EXPECT_EQ(Sounding(), std::vector<std::string>{"loop 1 loop"}) << "the loop goes on";
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(Audio, EveryVoiceFollowsVolumeAndMute) {
  source->PlayOneShot(click, 0.5f);
  source->set_volume(0.4f);
  EXPECT_EQ(Sounding(), (std::vector<std::string>{"loop 0.4 loop", "click 0.2"})) << "scaled one-shots too";
  source->set_mute(true);
  source->PlayOneShot(click);
  EXPECT_EQ(Sounding(), (std::vector<std::string>{"loop 0 loop", "click 0", "click 0"})) << "muted: silence";
  source->set_mute(false);
  EXPECT_EQ(Sounding(), (std::vector<std::string>{"loop 0.4 loop", "click 0.2", "click 0.4"}));
  source->set_volume(3);
  EXPECT_EQ(source->volume(), 1) << "volume is 0 to 1";
}

TEST_F(Audio, DeactivationSilencesTheSource) {
  source->PlayOneShot(click);
  source->gameObject().SetActive(false);
  EXPECT_EQ(Sounding(), std::vector<std::string>{});
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
