// The PulseAudio capture against no server and against a private daemon with two null sinks.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/PulseLoopbackCapture.h"
#include "support/PulseDaemon.h"
#include "support/WaitUntil.h"

namespace {

using namespace std::chrono_literals;
using audio::DataFlow;
using audio::DeviceRole;
using testsupport::WaitUntil;
using Clock = std::chrono::steady_clock;

// Each capture gets this as its timeout. The no-server test requires two failing Connect calls
// together to finish in under twice this, 4000 ms.
constexpr int kTimeoutMs = 2000;

// Points the client library at `address` for the test's lifetime.
class ServerAddress {
public:
    // setenv with overwrite 1 replaces any PULSE_SERVER already set. The destructor removes the
    // variable outright, so the next test starts with none set.
    explicit ServerAddress(const std::string& address)
    {
        setenv("PULSE_SERVER", address.c_str(), 1);
    }
    ~ServerAddress() { unsetenv("PULSE_SERVER"); }
};

// One default-device notification, as the capture delivered it.
struct Change {
    DataFlow flow;
    DeviceRole role;
    std::string id;
};

// Notifications can arrive while a test thread waits, so every access to the list goes through the
// mutex. Waiters are woken on each new entry.
class RecordingClient : public audio::EndpointNotificationClient {
public:
    void OnDefaultDeviceChanged(DataFlow flow, DeviceRole role, const std::string& id) override
    {
        std::lock_guard lock(mutex_);
        changes_.push_back({flow, role, id});
        // notify_all after the push, so a waiter re-runs its predicate and finds the new entry.
        changed_.notify_all();
    }
    // The first render-flow change, waiting at most `limit`.
    std::string WaitForRenderChange(std::chrono::milliseconds limit)
    {
        std::unique_lock lock(mutex_);
        std::string id;
        // The predicate scans the whole list, so a render change recorded before this call is
        // found at once. On timeout the id stays empty, and the caller's comparison fails instead
        // of hanging.
        changed_.wait_for(lock, limit, [&] {
            for (const Change& change : changes_) {
                if (change.flow == DataFlow::Render) {
                    id = change.id;
                    return true;
                }
            }
            return false;
        });
        return id;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Change> changes_;
};

// Reads until packets carrying sound arrive; the largest sample seen.
float ReadLoudest(audio::PulseLoopbackCapture& capture, std::chrono::milliseconds limit,
                  bool& framesMatch)
{
    float loudest = 0.0f;
    framesMatch = true;
    // WaitUntil polls this lambda until it returns true or `limit` passes. Each poll hands every
    // packet Read delivers to the callback.
    WaitUntil(
        [&] {
            capture.Read([&](std::span<const float> samples, size_t frames) {
                // Once false, it stays false: one packet whose sample count is not frames times
                // kCaptureChannels spoils the result. With two channels, for example, 480 frames
                // must arrive as 960 samples.
                framesMatch = framesMatch && samples.size() == frames * audio::kCaptureChannels;
                for (const float sample : samples) {
                    loudest = std::max(loudest, std::abs(sample));
                }
            });
            // Polling stops at the first sample louder than 0.1. If none comes before `limit`, the
            // loudest seen so far (at most 0.1) is returned.
            return loudest > 0.1f;
        },
        limit);
    return loudest;
}

TEST(PulseLoopbackCaptureTest, WithoutServerSaysSoOnceAndStaysSilent)
{
    // A socket path that cannot exist, so each connection attempt fails.
    ServerAddress address("unix:/nonexistent/tolvenic-test/native");
    // The client outlives the capture, whose end runs its last notifications.
    RecordingClient client;
    audio::PulseLoopbackCapture capture("tolvenic-test", kTimeoutMs);
    // Stderr is captured before Connect so the failure message can be counted.
    testing::internal::CaptureStderr();
    const auto start = Clock::now();
    EXPECT_FALSE(capture.Connect(&client));
    EXPECT_FALSE(capture.Connect(&client));
    EXPECT_LT(Clock::now() - start, 2 * std::chrono::milliseconds(kTimeoutMs));
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("tolvenic-test: sound server:"), std::string::npos) << said;
    // With at least one occurrence proven above, first and last matching means exactly one. The
    // second failed Connect must not print again.
    EXPECT_EQ(said.find("sound server:"), said.rfind("sound server:")) << said;

    // After a failed connect every call is inert: no endpoint, Open fails, and Read reports
    // Drained without calling the callback.
    EXPECT_FALSE(capture.IsConnected());
    EXPECT_EQ(capture.DefaultRenderEndpoint(), "");
    EXPECT_FALSE(capture.Open("anything", true));
    capture.SetActive(true);
    int packets = 0;
    EXPECT_EQ(capture.Read([&](std::span<const float>, size_t) { ++packets; }),
              audio::ReadResult::Drained);
    EXPECT_EQ(packets, 0);
}

TEST(PulseLoopbackCaptureTest, WithoutItsLibrarySaysWhyAndStaysSilent)
{
    RecordingClient client;
    // The third argument names the client library to load; this name cannot be loaded.
    audio::PulseLoopbackCapture capture("tolvenic-test", kTimeoutMs, "libpulse-missing.so.0");
    testing::internal::CaptureStderr();
    EXPECT_FALSE(capture.Connect(&client));
    EXPECT_FALSE(capture.Connect(&client));
    const std::string said = testing::internal::GetCapturedStderr();
    // The trailing ": " requires a reason to follow the library name.
    EXPECT_NE(said.find("tolvenic-test: sound server: libpulse-missing.so.0 could not be loaded: "),
              std::string::npos)
        << said;
    EXPECT_EQ(said.find("sound server:"), said.rfind("sound server:")) << said;
    EXPECT_FALSE(capture.IsConnected());
    EXPECT_FALSE(capture.Open("anything", true));
    capture.SetActive(true);
    EXPECT_EQ(capture.Read([](std::span<const float>, size_t) { ADD_FAILURE(); }),
              audio::ReadResult::Drained);
}

TEST(PulseLoopbackCaptureTest, ConnectsByItselfWhenTheServerAppearsLater)
{
    testsupport::PulseDaemon daemon;
    ServerAddress address(daemon.ServerAddress());
    RecordingClient client;
    audio::PulseLoopbackCapture capture("tolvenic-test", kTimeoutMs);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(capture.Connect(&client));
    // The daemon starts only after the failed Connect, so the capture must reconnect by itself.
    // The skip path ends stderr capture first so it does not outlast the test.
    if (!daemon.Start({"speakers"})) {
        testing::internal::GetCapturedStderr();
        GTEST_SKIP() << "no PulseAudio daemon: " << daemon.Error();
    }
    // Told as a new default output, on which the client opens its stream.
    EXPECT_EQ(client.WaitForRenderChange(5s), "speakers");
    EXPECT_TRUE(capture.IsConnected());
    const int attempts = capture.ConnectAttempts();
    // The reconnect must succeed within three attempts in total.
    EXPECT_LE(attempts, 3);
    // Two lines: the failure, then the connection.
    const std::string said = testing::internal::GetCapturedStderr();
    const size_t first = said.find("tolvenic-test: sound server: ");
    // Searching from just past the first line finds the second. rfind matching it means no third
    // line exists.
    const size_t second = said.find("tolvenic-test: sound server: ", first + 1);
    EXPECT_NE(first, std::string::npos) << said;
    EXPECT_EQ(second, said.rfind("tolvenic-test: sound server: ")) << said;
    EXPECT_EQ(said.find("tolvenic-test: sound server: connected; the music mode listens again\n"),
              second)
        << said;
    ASSERT_TRUE(capture.Open("speakers", true));
    // A sink is captured through its monitor source, named after the sink with ".monitor" added.
    EXPECT_TRUE(WaitUntil([&] { return capture.RunningSource() == "speakers.monitor"; }, 5s));
}

TEST(PulseLoopbackCaptureTest, CapturesFollowsDefaultSinkAndSurvivesTheServer)
{
    testsupport::PulseDaemon daemon;
    if (!daemon.Start({"first", "second"})) {
        GTEST_SKIP() << "no PulseAudio daemon: " << daemon.Error();
    }
    ServerAddress address(daemon.ServerAddress());
    // A 0.5-amplitude sine on "first" should show up in the monitor with a peak between 0.4 and
    // 0.6.
    ASSERT_TRUE(daemon.PlaySine("first", 440.0, 0.5f, 30));

    RecordingClient client;
    audio::PulseLoopbackCapture capture("tolvenic-test", kTimeoutMs);
    ASSERT_TRUE(capture.Connect(&client));
    EXPECT_EQ(capture.DefaultRenderEndpoint(), "first");
    ASSERT_TRUE(capture.Open("first", true));
    capture.SetActive(true);
    ASSERT_TRUE(WaitUntil([&] { return capture.RunningSource() == "first.monitor"; }, 5s));

    bool framesMatch = false;
    const float loudest = ReadLoudest(capture, 5s, framesMatch);
    EXPECT_GT(loudest, 0.4f);
    EXPECT_LT(loudest, 0.6f);
    EXPECT_TRUE(framesMatch);

    // Changing the default sink with pactl must reach the client as a render change, and the
    // capture's own idea of the default must follow.
    ASSERT_TRUE(daemon.Pactl({"set-default-sink", "second"}));
    EXPECT_EQ(client.WaitForRenderChange(5s), "second");
    EXPECT_EQ(capture.DefaultRenderEndpoint(), "second");

    // Losing the server is seen only on a later Read, so Read is polled until it reports Lost.
    daemon.Kill();
    audio::ReadResult result = audio::ReadResult::Drained;
    EXPECT_TRUE(WaitUntil(
        [&] {
            result = capture.Read([](std::span<const float>, size_t) {});
            return result == audio::ReadResult::Lost;
        },
        5s));
    EXPECT_FALSE(capture.IsConnected());
    // Close after the loss must still clear the running source.
    capture.Close();
    EXPECT_EQ(capture.RunningSource(), "");
}

}  // namespace
