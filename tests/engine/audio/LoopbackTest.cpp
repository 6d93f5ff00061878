// What is actually heard, rendered through OpenAL's loopback device.
#include "AudioFixture.h"

#include "engine/audio/HighPassFilter.h"
#include "engine/audio/LowPassFilter.h"

#include <numbers>

using audiotest::tone;

namespace {

// The frame counts passed to render() are fractions of this, so kRate / 10 is 0.1 s. It equals the
// default rate of tone().
constexpr int kRate = 48000;

struct Levels {
  float left = 0;
  float right = 0;
  // Root of the mean power of the two channels: equal channels give their own level, while 0.2 on
  // one side and silence on the other give about 0.14.
  float both() const { return std::sqrt((left * left + right * right) / 2); }
};

class LoopbackTest : public audiotest::AudioTest {
 protected:
  void SetUp() override { startEngine(eng::AudioSystem::Output::Loopback); }

  // Returns interleaved stereo, left sample first, two floats per frame. Rendering moves OpenAL's
  // output on but runs no engine frame, so a change that the engine passes on during a frame needs
  // frames(1) before it can be heard.
  std::vector<float> render(int frames) {
    std::vector<float> out(std::size_t(frames) * 2);
    EXPECT_TRUE(audio_->device()->renderSamples(out));
    return out;
  }
  // RMS of each channel over 0.1 s, after letting OpenAL's gain ramps settle.
  Levels levels() {
    render(kRate / 20);
    auto samples = render(kRate / 10);
    Levels l;
    for (std::size_t i = 0; i < samples.size(); i += 2) {
      l.left += samples[i] * samples[i];
      l.right += samples[i + 1] * samples[i + 1];
    }
    std::size_t frames = samples.size() / 2;
    l.left = std::sqrt(l.left / float(frames));
    l.right = std::sqrt(l.right / float(frames));
    return l;
  }
  // Looping keeps the tone sounding however much a test renders, so a drop in level cannot come
  // from the clip running out.
  eng::AudioSource& looping(std::shared_ptr<eng::AudioClip> clip) {
    auto& source = sourceOn("s", std::move(clip));
    source.setLoop(true);
    source.play();
    return source;
  }
};

TEST_F(LoopbackTest, PlayingSourceIsHeardAndStoppedSourceIsNot) {
  EXPECT_LT(levels().both(), 1e-5f) << "nothing plays yet";
  auto& source = looping(tone(1.0f));
  // A sine of amplitude 0.5 has an RMS of about 0.35, and 0.1 leaves room for panning gain. No
  // engine frame runs in this test, so play() and stop() must reach OpenAL directly.
  EXPECT_GT(levels().both(), 0.1f);
  source.stop();
  EXPECT_LT(levels().both(), 1e-5f);
}

TEST_F(LoopbackTest, ListenerPauseAndZeroVolumeSilenceAllButSourcesThatIgnoreThem) {
  struct Case {
    const char* what;
    bool pause;
    float volume;
    bool ignorePause, ignoreVolume;
    bool heard;
  };
  const Case cases[] = {
      {"paused listener", true, 1.0f, false, false, false},
      {"paused listener, source ignores pause", true, 1.0f, true, false, true},
      {"zero master volume", false, 0.0f, false, false, false},
      {"zero master volume, source ignores volume", false, 0.0f, false, true, true},
  };
  for (const auto& c : cases) {
    auto& source = looping(tone(1.0f));
    source.setIgnoreListenerPause(c.ignorePause);
    source.setIgnoreListenerVolume(c.ignoreVolume);
    frames(1);
    float before = levels().both();
    // The listener changes come after the last engine frame and are measured without another, so
    // they must act on voices that already play. The reset below must bring the sound back the
    // same way.
    eng::AudioListener::setPaused(c.pause);
    eng::AudioListener::setVolume(c.volume);
    float after = levels().both();
    if (c.heard)
      EXPECT_NEAR(after, before, before * 0.05f) << c.what;
    else
      EXPECT_LT(after, 1e-5f) << c.what;
    eng::AudioListener::resetToDefaults();
    EXPECT_NEAR(levels().both(), before, before * 0.05f) << c.what << ": back after the listener is restored";
    engine().scene().destroy(source.gameObject());
    frames(1);
  }
}

TEST_F(LoopbackTest, FiltersCutTheirSideOfTheSpectrum) {
  struct Case {
    const char* what;
    bool lowPass;
    float cutoff;
    float hz;
    float minRatio, maxRatio;  // filtered level over unfiltered
  };
  const Case cases[] = {
      {"low-pass cuts a high tone", true, 1000.0f, 10000.0f, 0.0f, 0.2f},
      {"low-pass keeps a low tone", true, 1000.0f, 200.0f, 0.8f, 1.01f},
      {"high-pass cuts a low tone", false, 2000.0f, 60.0f, 0.0f, 0.2f},
      {"high-pass keeps a high tone", false, 2000.0f, 12000.0f, 0.8f, 1.01f},
  };
  for (const auto& c : cases) {
    auto& source = looping(tone(1.0f, c.hz));
    // Measured before the filter is added. Dividing by it cancels the tone's amplitude and
    // panning, so the ratio shows the filter alone.
    float open = levels().both();
    if (c.lowPass)
      source.gameObject().addComponent<eng::LowPassFilter>().cutoffFrequency = c.cutoff;
    else
      source.gameObject().addComponent<eng::HighPassFilter>().cutoffFrequency = c.cutoff;
    // The cutoff is a plain field, so setting it tells nobody; the frame is what carries the
    // filter to the playing voice.
    frames(1);
    float ratio = levels().both() / open;
    EXPECT_GE(ratio, c.minRatio) << c.what;
    EXPECT_LE(ratio, c.maxRatio) << c.what;
    engine().scene().destroy(source.gameObject());
    frames(1);
  }
}

TEST_F(LoopbackTest, LoopJoinsWithoutAStep) {
  // 480 Hz fits 48 whole periods into 0.1 s; starting at the crest, any gap or restart click
  // at the joint is a jump from the crest to silence.
  const float hz = 480.0f;
  looping(tone(0.1f, hz, kRate, 0.5f, std::numbers::pi / 2));
  // The start at the crest is itself a jump, so the first 10 ms are thrown away. The next 0.5 s
  // covers output frames 480 to 24480, and the 4800-frame clip joins at 4800, 9600, 14400, 19200
  // and 24000.
  render(kRate / 100);
  auto samples = render(kRate / 2);  // five joints
  float steepest = 0;
  for (std::size_t i = 2; i < samples.size(); i += 2) steepest = std::max(steepest, std::abs(samples[i] - samples[i - 2]));
  // Here 0.5 * 2 * pi * 480 / 48000 is about 0.031 per sample, while a drop from the crest to
  // silence would be 0.5 before panning gain. The loop above compares left samples only, two
  // floats apart.
  float sineSlope = 0.5f * 2.0f * std::numbers::pi_v<float> * hz / kRate;  // largest step of the clip itself
  EXPECT_LT(steepest, sineSlope * 1.2f);
  EXPECT_GT(steepest, sineSlope * 0.3f) << "the tone is heard at all";
}

TEST_F(LoopbackTest, ThreeDimensionalSoundIsPannedToItsSideOfTheCamera) {
  auto& cam = camera();
  auto& source = looping(tone(1.0f));
  source.setSpatialBlend(1.0f);
  // The source is 5 units away, inside the minimum distance, so it keeps full gain and the
  // channels differ by panning alone.
  source.setMinDistance(10.0f);
  source.gameObject().setPosition({5, 0, 0});  // to the camera's right
  frames(1);
  Levels facingAhead = levels();
  EXPECT_GT(facingAhead.right, facingAhead.left * 1.5f);
  // Half a turn about the vertical axis puts the unmoved source on the camera's left.
  cam.setRotation(glm::angleAxis(std::numbers::pi_v<float>, glm::vec3(0, 1, 0)));
  frames(1);
  Levels turnedRound = levels();
  EXPECT_GT(turnedRound.left, turnedRound.right * 1.5f);
  source.setSpatialBlend(0.0f);
  frames(1);
  Levels flat = levels();
  EXPECT_NEAR(flat.left, flat.right, flat.left * 0.02f) << "a 2D sound is centred";
}

}  // namespace

namespace {

// Zero crossings of the left channel over 0.2 s, as a measure of the heard frequency.
class DopplerTest : public LoopbackTest {};

TEST_F(DopplerTest, ApproachingSourceSoundsHigherByItsDopplerLevel) {
  camera();
  struct Case {
    float dopplerLevel;
    float expectedRatio;  // heard over played frequency, c / (c - v) for v = 30 m/s
  };
  // At level 1 the ratio is 343.3 / 313.3, about 1.096, so the 1000 Hz tone should be heard near
  // 1096 Hz.
  const Case cases[] = {{0.0f, 1.0f}, {1.0f, 343.3f / (343.3f - 30.0f)}};
  for (const auto& c : cases) {
    auto& source = looping(tone(1.0f, 1000.0f));
    source.setSpatialBlend(1.0f);
    // Far more than the distance of about 100, so the approach does not change the loudness.
    source.setMinDistance(1000.0f);
    source.setDopplerLevel(c.dopplerLevel);
    glm::vec3 at(0, 0, 100);
    // The test sets positions and no velocity, so the speed has to come from the change between
    // frames: 0.5 units in 1/60 s is 30 units per second. The first pass only places the source;
    // from the second on, each frame sees a step of exactly 0.5.
    for (int i = 0; i < 3; ++i) {  // moving towards the camera at 30 m/s
      at.z -= 0.5f;
      source.gameObject().setPosition(at);
      frames(1);
    }
    render(kRate / 20);
    auto samples = render(kRate / 5);
    int crossings = 0;
    // A period has two crossings, so 1000 Hz gives about 400 in 0.2 s. One crossing too many or
    // too few shifts the result by 2.5 Hz, well within the tolerance of 10 Hz.
    for (std::size_t i = 2; i < samples.size(); i += 2) crossings += (samples[i - 2] < 0) != (samples[i] < 0);
    float heardHz = float(crossings) / 2 / 0.2f;
    EXPECT_NEAR(heardHz / 1000.0f, c.expectedRatio, 0.01f) << "doppler level " << c.dopplerLevel;
    engine().scene().destroy(source.gameObject());
    frames(1);
  }
}

}  // namespace
