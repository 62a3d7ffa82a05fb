// The visualizer on a real sound server: a private PulseAudio daemon with two null sinks, a tone
// played into each, the default sink switched under the running render thread, the server
// killed under it, and the server started again.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "lighting/Visualizer.h"
#include "platform/audio/PulseLoopbackCapture.h"
#include "support/PulseDaemon.h"
#include "support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;
using testsupport::WaitUntil;
using Clock = std::chrono::steady_clock;

// A tone of k periods per 256 analysed samples (the analysis takes one sample per two frames
// at 48 kHz) peaks in bin k, which the image shows from column 4k.
constexpr double kHertzPerBin = 48000.0 / 2 / 256;
constexpr int kFirstBin = 8;
constexpr int kSecondBin = 24;
constexpr uint32_t kRed = 0x0000FD;

// The column with the tallest bar of the front image, -1 when no bar shows.
int TallestBar(const Visualizer& visualizer)
{
    std::vector<int> heights(kSpectrumColumns, 0);
    visualizer.ReadFrontImage([&](const SpectrumImage& image) {
        for (int column = 0; column < kSpectrumColumns; ++column) {
            for (int row = 1; row < kSpectrumRows; ++row) {
                heights[column] += image.At(row, column) == kRed ? 1 : 0;
            }
        }
    });
    const auto tallest = std::max_element(heights.begin(), heights.end());
    return *tallest > 0 ? static_cast<int>(tallest - heights.begin()) : -1;
}

bool NearColumn(int column, int bin) { return column >= 4 * bin - 4 && column <= 4 * bin + 8; }

// A running visualizer on the server PULSE_SERVER names, painting red bars; `capture` is its
// capture.
std::unique_ptr<Visualizer> StartVisualizer(audio::PulseLoopbackCapture*& capture)
{
    auto owned = std::make_unique<audio::PulseLoopbackCapture>("tolvenic-test", 2000);
    capture = owned.get();
    auto visualizer = std::make_unique<Visualizer>(std::move(owned));
    visualizer->Init();
    visualizer->SetForegroundMode(7);
    visualizer->SetAnalysis(true);
    visualizer->Start();
    return visualizer;
}

int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// How the sound server comes back after it ended under the running visualizer.
struct RestartCase {
    const char* name;
    std::chrono::milliseconds away;  // from its end to the new start
    std::vector<std::string> sinks;  // the new server's sinks, the default first
    int bin;                         // the tone played on the new default
};

TEST(VisualizerPulseTest, ShowsTheToneFollowsTheDefaultSinkAndOutlivesTheServer)
{
    testsupport::PulseDaemon daemon;
    if (!daemon.Start({"first", "second"})) {
        GTEST_SKIP() << "no PulseAudio daemon: " << daemon.Error();
    }
    setenv("PULSE_SERVER", daemon.ServerAddress().c_str(), 1);
    ASSERT_TRUE(daemon.PlaySine("first", kFirstBin * kHertzPerBin, 0.1f, 30));
    ASSERT_TRUE(daemon.PlaySine("second", kSecondBin * kHertzPerBin, 0.1f, 30));

    audio::PulseLoopbackCapture* capture = nullptr;
    auto visualizer = StartVisualizer(capture);

    ASSERT_TRUE(WaitUntil([&] { return capture->RunningSource() == "first.monitor"; }, 5s));
    EXPECT_TRUE(WaitUntil([&] { return NearColumn(TallestBar(*visualizer), kFirstBin); }, 5s))
        << "tallest bar at column " << TallestBar(*visualizer);

    ASSERT_TRUE(daemon.Pactl({"set-default-sink", "second"}));
    const auto switched = Clock::now();
    ASSERT_TRUE(WaitUntil([&] { return capture->RunningSource() == "second.monitor"; }, 5s));
    const auto followed = Clock::now() - switched;
    const auto followedMs = std::chrono::duration_cast<std::chrono::milliseconds>(followed);
    RecordProperty("default_sink_followed_ms", static_cast<int>(followedMs.count()));
    EXPECT_LT(followed, 500ms) << followedMs.count() << " ms";
    EXPECT_TRUE(WaitUntil([&] { return NearColumn(TallestBar(*visualizer), kSecondBin); }, 5s))
        << "tallest bar at column " << TallestBar(*visualizer);

    daemon.Kill();
    EXPECT_TRUE(WaitUntil([&] { return capture->RunningSource().empty(); }, 5s));
    // Frames go on (silent), and a profile load's reopen finds no server without hanging.
    const uint64_t frames = visualizer->FrameCount();
    EXPECT_TRUE(WaitUntil([&] { return visualizer->FrameCount() > frames + 3; }, 5s));
    const auto reopen = Clock::now();
    visualizer->OpenDevice();
    EXPECT_LT(Clock::now() - reopen, 3s);
    // Nothing arrives any more: the bars fall as in silence.
    EXPECT_TRUE(WaitUntil([&] { return TallestBar(*visualizer) < 0; }, 5s));
    const auto stop = Clock::now();
    visualizer.reset();
    EXPECT_LT(Clock::now() - stop, 1s);
    unsetenv("PULSE_SERVER");
}

TEST(VisualizerPulseTest, ComesBackByItselfWhenTheServerRestarts)
{
    const RestartCase cases[] = {
        {"restarted at once", 0ms, {"first"}, kFirstBin},
        {"back after a while with another default", 1200ms, {"second", "first"}, kSecondBin},
    };
    testsupport::PulseDaemon daemon;
    if (!daemon.Start({"first"})) {
        GTEST_SKIP() << "no PulseAudio daemon: " << daemon.Error();
    }
    setenv("PULSE_SERVER", daemon.ServerAddress().c_str(), 1);
    audio::PulseLoopbackCapture* capture = nullptr;
    auto visualizer = StartVisualizer(capture);
    // Once the capture runs on `sink`, plays the tone of `bin` there. A new null sink renders
    // its first block two seconds after it was loaded; resumed from a suspension it renders at
    // once, at the latency the capture asks for.
    const auto playWhenCaptured = [&](const std::string& sink, int bin) {
        const std::string source = sink + ".monitor";
        EXPECT_TRUE(WaitUntil([&] { return capture->RunningSource() == source; }, 5s))
            << "capturing \"" << capture->RunningSource() << '"';
        return daemon.Pactl({"suspend-sink", sink, "1"}) &&
               daemon.Pactl({"suspend-sink", sink, "0"}) &&
               daemon.PlaySine(sink, bin * kHertzPerBin, 0.1f, 5);
    };
    ASSERT_TRUE(playWhenCaptured("first", kFirstBin));
    ASSERT_TRUE(WaitUntil([&] { return NearColumn(TallestBar(*visualizer), kFirstBin); }, 5s))
        << "tallest bar at column " << TallestBar(*visualizer);

    for (const RestartCase& restart : cases) {
        SCOPED_TRACE(restart.name);
        testing::internal::CaptureStderr();
        const int attemptsBefore = capture->ConnectAttempts();
        daemon.Kill();
        const auto ended = Clock::now();
        EXPECT_TRUE(WaitUntil([&] { return TallestBar(*visualizer) < 0; }, 5s));
        std::this_thread::sleep_until(ended + restart.away);
        ASSERT_TRUE(daemon.Start(restart.sinks)) << daemon.Error();
        ASSERT_TRUE(playWhenCaptured(restart.sinks.front(), restart.bin));
        EXPECT_TRUE(WaitUntil([&] { return NearColumn(TallestBar(*visualizer), restart.bin); }, 5s))
            << "tallest bar at column " << TallestBar(*visualizer);
        const auto back = Clock::now() - ended;
        RecordProperty(std::string("back_ms_") + std::to_string(&restart - cases),
                       static_cast<int>(back / 1ms));
        // About one attempt a second while the server is away.
        const int attempts = capture->ConnectAttempts() - attemptsBefore;
        EXPECT_GE(attempts, 1);
        EXPECT_LE(attempts, std::chrono::duration_cast<std::chrono::seconds>(back).count() + 1);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(Occurrences(said, "tolvenic-test: sound server: connection lost"), 1) << said;
        EXPECT_EQ(Occurrences(said, "tolvenic-test: sound server: connected"), 1) << said;
    }
    // None once it is back.
    const int attempts = capture->ConnectAttempts();
    std::this_thread::sleep_for(1100ms);
    EXPECT_EQ(capture->ConnectAttempts(), attempts);
    visualizer.reset();
    unsetenv("PULSE_SERVER");
}

}  // namespace
