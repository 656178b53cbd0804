// Audio sources against the null backend's record: a one-shot plays over a loop without stopping it, every
// voice follows the source's volume and mute, no non-finite volume reaches a voice, and the record stays
// bounded in a long run; and the null backend's own voice bookkeeping.
#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/backend/null_backend.h"
#include "platform/engine/audio_source.h"
#include "tests/engine/engine_fixture.h"

namespace {

// A mono 16-bit PCM WAV of `seconds` of silence at 8 kHz.
std::string Wav(float seconds) {
  // The cast drops any fraction of a sample, and each sample takes two bytes: 1.0 s gives 8000
  // samples and 16000 bytes, 0.1 s gives 800 samples and 1600 bytes.
  const uint32_t rate = 8000, samples = static_cast<uint32_t>(seconds * rate), bytes = samples * 2;
  std::string out;
  // Shifting emits the lowest byte first, the order RIFF requires, whatever the byte order of the
  // host.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    out += static_cast<char>(v & 0xff);
    out += static_cast<char>(v >> 8);
  };
  out += "RIFF";
  // The RIFF size counts what follows this field: 4 bytes of "WAVE", 24 of the fmt chunk and 8 of
  // the data header make 36, plus the samples. The 0.1 s click gets 1636.
  u32(36 + bytes);
  out += "WAVEfmt ";
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(rate);
  // Bytes per second, then bytes per sample frame, then bits per sample; all three must agree with
  // the mono 16-bit layout above.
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
    // Both files must exist before LoadText: the scene names the loop clip and starts it on awake.
    // A failed load ends LoadText but not this constructor, so source can be null when a test body
    // begins.
    assets.Write("sounds/loop.wav", Wav(1.0f));
    assets.Write("sounds/click.wav", Wav(0.1f));
    LoadText("Sound", R"({"objects": [{"name": "Music", "components": [
        {"type": "AudioSource", "clip": "sounds/loop.wav", "loop": true, "playOnAwake": true}]}]})");
    source = ComponentAt<engine::AudioSource>("Music");
    std::string error;
    click = engine.assets().Clip("sounds/click.wav", error);
  }
  // The fixture's options name no backend, so this relies on the engine choosing a NullBackend by
  // default. A reference cast throws std::bad_cast for another type instead of giving null.
  backend::NullBackend& backend() { return dynamic_cast<backend::NullBackend&>(engine.backend()); }
  // Volumes of the voices sounding now, by clip, in voice order.
  std::vector<std::string> Sounding() {
    std::vector<std::string> out;
    // The first word is the clip's name and a trailing "loop" is the looping flag, so the music at
    // full volume reads "loop 1 loop" and a click at half reads "click 0.5".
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
  // The voice list alone could not tell a loop that was stopped and restarted before the click
  // from one left alone; the event record can.
  for (const auto& event : backend().soundEvents)
    EXPECT_NE(event.kind, backend::SoundEvent::Kind::Stop) << "nothing was stopped for the click";
  // Twelve frames are twice the click's 0.1 s, so rounding in the frame times cannot decide
  // whether it has ended.
  for (int i = 0; i < 12; ++i) engine.Frame(1.0 / 60);  // 0.2 s: the click is over
  EXPECT_EQ(Sounding(), std::vector<std::string>{"loop 1 loop"}) << "the loop goes on";
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(Audio, EveryVoiceFollowsVolumeAndMute) {
  // The one-shot keeps its own scale, and later volume changes multiply with it: 0.4 * 0.5 = 0.2.
  source->PlayOneShot(click, 0.5f);
  source->set_volume(0.4f);
  EXPECT_EQ(Sounding(), (std::vector<std::string>{"loop 0.4 loop", "click 0.2"})) << "scaled one-shots too";
  source->set_mute(true);
  // A one-shot started under mute still gets a voice, at volume 0. That is why unmuting brings it
  // up to 0.4 * 1 while the first click returns to 0.2. No frame runs in this test, so neither
  // click ends in between.
  source->PlayOneShot(click);
  EXPECT_EQ(Sounding(), (std::vector<std::string>{"loop 0 loop", "click 0", "click 0"})) << "muted: silence";
  source->set_mute(false);
  EXPECT_EQ(Sounding(), (std::vector<std::string>{"loop 0.4 loop", "click 0.2", "click 0.4"}));
  source->set_volume(3);
  EXPECT_EQ(source->volume(), 1) << "volume is 0 to 1";
}

TEST_F(Audio, DeactivationSilencesTheSource) {
  source->PlayOneShot(click);
  // Deactivation stops the loop and the one-shot within the call; no frame is needed before the
  // checks.
  source->gameObject().SetActive(false);
  EXPECT_EQ(Sounding(), std::vector<std::string>{});
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, NonFiniteVolumesNeverReachAVoice) {
  constexpr float kInf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* what;
    float volume, scale;
    std::vector<std::string> sounding;
  };
  // Volume and scale are each made finite before they are multiplied. NaN volume becomes 1, so the
  // click gets 1 * 0.5 = 0.5; minus infinity becomes 0, so both voices fall to 0; a scale of -2
  // becomes 0 and silences the click but not the loop.
  const Case cases[] = {
      {"NaN volume counts as full", std::nanf(""), 0.5f, {"loop 1 loop", "click 0.5"}},
      {"infinite volume is full", kInf, 0.5f, {"loop 1 loop", "click 0.5"}},
      {"minus infinity is silence", -kInf, 0.5f, {"loop 0 loop", "click 0"}},
      {"NaN scale counts as 1", 0.4f, std::nanf(""), {"loop 0.4 loop", "click 0.4"}},
      {"infinite scale is 1", 0.4f, kInf, {"loop 0.4 loop", "click 0.4"}},
      {"negative scale is silence", 0.4f, -2, {"loop 0.4 loop", "click 0"}},
  };
  for (const auto& c : cases) {
    source->set_volume(c.volume);
    source->PlayOneShot(click, c.scale);
    EXPECT_TRUE(std::isfinite(source->volume())) << c.what;
    EXPECT_EQ(Sounding(), c.sounding) << c.what;
    // The same source serves every row, so the click has to run out here or it would show up in
    // the next row's list.
    for (int i = 0; i < 12; ++i) engine.Frame(1.0 / 60);  // the click is over
  }
  // Writing the field bypasses set_volume, so the loop's voice keeps the 0.4 of the last row. The
  // new click reads the field as it starts, takes NaN as 1 and sounds at 1 * 1.
  source->volume_ = std::nanf("");  // the field itself, as a scene file or a scenario writes it
  source->PlayOneShot(click);
  EXPECT_EQ(Sounding(), (std::vector<std::string>{"loop 0.4 loop", "click 1"})) << "NaN field counts as full";
}

// The headless voices themselves: a voice stopped among others, one-shots ending at their own lengths, and ids
// that never were or are gone, all answered alike.
TEST(NullBackendVoices, StopsAndEndsLeaveTheOthersInIdOrder) {
  backend::NullBackend backend;
  auto sound = [](const char* name, float seconds) {
    backend::SoundData data{name, 100, 1, {}};
    // At 100 samples a second, 0.2 s becomes 20 samples and 0.5 s becomes 50; the content does not
    // matter, just the length.
    data.samples.resize(static_cast<size_t>(seconds * 100));
    return data;
  };
  const backend::VoiceId music = backend.PlayVoice(sound("music", 1), 1, true);
  const backend::VoiceId shot = backend.PlayVoice(sound("shot", 0.2f), 1, false);
  const backend::VoiceId step = backend.PlayVoice(sound("step", 0.5f), 1, false);
  const backend::VoiceId cry = backend.PlayVoice(sound("cry", 0.5f), 1, false);
  auto clips = [&] {
    std::vector<std::string> out;
    for (const auto& [id, voice] : backend.voices()) out.push_back(voice.clip);
    return out;
  };
  backend.StopVoice(step);
  EXPECT_EQ(clips(), (std::vector<std::string>{"music", "shot", "cry"}));
  // The clock reaches 0.3 s, past the shot's 0.2 and short of the cry's 0.5; the second advance
  // brings it to 0.6 and ends the cry.
  backend.AdvanceAudio(0.3);
  EXPECT_EQ(clips(), (std::vector<std::string>{"music", "cry"})) << "the shot is over, the cry is not";
  backend.AdvanceAudio(0.3);
  EXPECT_EQ(clips(), std::vector<std::string>{"music"}) << "a loop outlasts its clip";
  EXPECT_TRUE(backend.IsVoicePlaying(music));
  const size_t recorded = backend.soundEvents.size();
  // The shot and the cry ran out, the step was stopped by hand, and the last two ids were not
  // handed out by any call so far. Stopping them must add no event, hence the count taken first.
  for (const backend::VoiceId gone : {shot, step, cry, cry + 1, backend::VoiceId{0}}) {
    EXPECT_FALSE(backend.IsVoicePlaying(gone)) << gone;
    backend.StopVoice(gone);
  }
  EXPECT_EQ(backend.soundEvents.size(), recorded) << "nothing was there to stop";
  EXPECT_EQ(clips(), std::vector<std::string>{"music"});
  const backend::VoiceId later = backend.PlayVoice(sound("later", 1), 1, false);
  // A larger id is what puts the new voice after the music in id order; a reused smaller one would
  // break the order checked next.
  EXPECT_GT(later, music);
  EXPECT_EQ(clips(), (std::vector<std::string>{"music", "later"}));
}

TEST_F(Audio, RecordStaysBoundedInALongRun) {
  source->set_volume(std::nanf(""));
  // The count is taken after one NaN call, so whatever that call records is left out. NaN differs
  // even from itself, so comparing raw values would see a change on each of the 20000 calls; the
  // cleaned volume stays 1.
  const size_t afterFirst = backend().soundEvents.size();
  for (int frame = 0; frame < 20000; ++frame) source->set_volume(std::nanf(""));
  EXPECT_EQ(backend().soundEvents.size(), afterFirst) << "the same volume again is no change";

  constexpr size_t kCap = backend::NullBackend::kMaxSoundEvents;
  // Alternating makes each call a real change. The last index is kCap + 99, which is odd for an
  // even cap, so the newest record holds 0.25; an odd cap would end on 0.75.
  for (size_t i = 0; i < kCap + 100; ++i) source->set_volume(i % 2 ? 0.25f : 0.75f);
  EXPECT_EQ(backend().soundEvents.size(), kCap) << "only the newest are kept";
  EXPECT_GT(backend().droppedSoundEvents, 0u) << "and the dropped ones are counted";
  // Calling back() on an empty container is undefined, so this has to end the test rather than
  // just report.
  ASSERT_FALSE(backend().soundEvents.empty());
  EXPECT_EQ(backend().soundEvents.back().volume, 0.25f) << "the last change is the last record";
}

}  // namespace
