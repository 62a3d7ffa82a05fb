/*
 * Implements the loopback capture over the PulseAudio client library, whose functions come from
 * PulseLibrary, loaded by name on the first Connect together with a threaded main loop and a
 * reconnecting thread. Connect makes a context and waits up to timeoutMs for it to be ready; a
 * failed attempt or a later lost connection sets retrying_, which wakes ReconnectLoop to connect
 * again and then tell the client the default output so it reopens its stream. Server events make
 * the loop thread ask for the default devices and post each change to the client through
 * notifier_. Open makes a corked record stream on a sink's monitor or a source, SetActive corks or
 * uncorks it, and Read copies waiting packets under the main loop's lock and hands them over after
 * releasing it. Context, stream, client and defaults are shared with the loop thread's callbacks
 * and touched under the main loop's lock; connectMutex_ makes connections take turns.
 */
#include "platform/audio/PulseLoopbackCapture.h"

#include "platform/audio/PulseLibrary.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <span>
#include <utility>

namespace audio {

namespace {

// Native-endian floats, kCaptureChannels interleaved, so Read counts a packet's frames as its
// floats divided by 2.
constexpr pa_sample_spec kSampleSpec{PA_SAMPLE_FLOAT32NE, kCaptureRate, kCaptureChannels};
constexpr pa_usec_t kFragmentUsec = 10 * PA_USEC_PER_MSEC;
// What the server keeps for a reader that falls behind; older sound is dropped.
constexpr pa_usec_t kBacklogUsec = 200 * PA_USEC_PER_MSEC;
// Pauses before the attempts to connect again: a server restarted at login or on resume is
// back within seconds; one that stays away is asked less often.
constexpr std::chrono::milliseconds kRetrySoon{1000};
// Attempts 0 to 14 wait one second each, so for about fifteen seconds after a failure; later
// attempts wait five seconds.
constexpr int kSoonRetries = 15;
constexpr std::chrono::milliseconds kRetryLater{5000};

// Holds the main loop's lock for a scope.
class MainloopLock {
public:
    // Not for use inside the main loop's callbacks, which already run with this lock held.
    MainloopLock(const PulseLibrary& lib, pa_threaded_mainloop* mainloop)
        : lib_(lib), mainloop_(mainloop)
    {
        lib_.pa_threaded_mainloop_lock(mainloop_);
    }
    ~MainloopLock() { lib_.pa_threaded_mainloop_unlock(mainloop_); }
    MainloopLock(const MainloopLock&) = delete;
    MainloopLock& operator=(const MainloopLock&) = delete;

private:
    const PulseLibrary& lib_;
    pa_threaded_mainloop* mainloop_;
};

// The answer to one request, filled on the main loop's thread and awaited on the caller's.
struct Reply {
    // Guards the fields below, written on the loop thread and read by the waiting caller.
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    bool ok = false;
    std::string first;
    std::string second;

    void Finish(bool success)
    {
        std::lock_guard lock(mutex);
        ok = success;
        done = true;
        finished.notify_all();
    }
};

// Waits at most timeoutMs for the request's reply, then forgets the request; true when the
// reply came and says success. Not on the main loop's thread.
bool AwaitReply(const PulseLibrary& lib, pa_threaded_mainloop* mainloop, pa_operation* op,
                Reply& reply, int timeoutMs)
{
    {
        // The predicate also covers a reply that finished before the wait began.
        std::unique_lock lock(reply.mutex);
        reply.finished.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                                [&reply] { return reply.done; });
    }
    {
        // Once cancelled under the lock, the request can no longer reach the reply.
        MainloopLock lock(lib, mainloop);
        // Done whether or not the reply came: the Reply lives on the caller's stack and is gone
        // once the caller returns.
        lib.pa_operation_cancel(op);
        lib.pa_operation_unref(op);
    }
    std::lock_guard lock(reply.mutex);
    // done is read again here, so a reply that arrived between the timed-out wait and the cancel
    // still counts.
    return reply.done && reply.ok;
}

// A null name, such as no default device, becomes empty.
void CopyText(std::string& to, const char* from) { to = from != nullptr ? from : ""; }

// A null info means the query failed; the names are copied before Finish so the waiter sees them
// once done is set.
void OnServerInfo(pa_context*, const pa_server_info* info, void* userdata)
{
    auto* reply = static_cast<Reply*>(userdata);
    {
        std::lock_guard lock(reply->mutex);
        if (info != nullptr) {
            CopyText(reply->first, info->default_sink_name);
            CopyText(reply->second, info->default_source_name);
        }
    }
    reply->Finish(info != nullptr);
}

// Called with eol 0 for the sink found, then once more with eol above 0 at the list's end or below
// 0 on an error such as no sink of that name; only a normal end with a monitor name copied counts
// as found.
void OnSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata)
{
    auto* reply = static_cast<Reply*>(userdata);
    if (eol != 0) {
        std::lock_guard lock(reply->mutex);
        const bool found = eol > 0 && !reply->first.empty();
        reply->ok = found;
        reply->done = true;
        reply->finished.notify_all();
        return;
    }
    std::lock_guard lock(reply->mutex);
    CopyText(reply->first, info->monitor_source_name);
}

// A context does not come back from these states; a new one is made instead.
bool IsEnded(int state) { return state == PA_CONTEXT_FAILED || state == PA_CONTEXT_TERMINATED; }

}  // namespace

PulseLoopbackCapture::PulseLoopbackCapture(std::string applicationName, int timeoutMs,
                                           std::string libraryName)
    : applicationName_(std::move(applicationName)),
      timeoutMs_(timeoutMs),
      libraryName_(std::move(libraryName)),
      notifier_(std::make_unique<CallbackThread>())
{
}

// stopping_ is set under retryMutex_ so ReconnectLoop's wait predicates see it, and stateChanged_
// is notified so a connection waiting out its timeout returns at once; the reconnecting thread is
// joined before the loop it uses is torn down.
PulseLoopbackCapture::~PulseLoopbackCapture()
{
    {
        std::lock_guard lock(retryMutex_);
        stopping_ = true;
    }
    retryWake_.notify_all();
    {
        // A connection under way stops waiting for the server.
        std::lock_guard lock(stateMutex_);
        stateChanged_.notify_all();
    }
    if (reconnector_.joinable()) {
        reconnector_.join();
    }
    if (mainloop_ != nullptr) {
        MainloopLock lock(*lib_, mainloop_);
        // Cleared under the loop's lock so server callbacks stop posting to the client from here
        // on.
        client_ = nullptr;
    }
    // Calls already posted still run, and may still use the stream.
    notifier_.reset();
    if (mainloop_ == nullptr) {
        return;
    }
    {
        MainloopLock lock(*lib_, mainloop_);
        DropStream();
        DropContext();
    }
    // The loop thread is stopped with its lock released, after the stream and context were dropped
    // under it.
    lib_->pa_threaded_mainloop_stop(mainloop_);
    lib_->pa_threaded_mainloop_free(mainloop_);
}

bool PulseLoopbackCapture::Connect(EndpointNotificationClient* client)
{
    std::lock_guard connecting(connectMutex_);
    const bool connected = ConnectLocked(client);
    // Without a main loop the library or its thread did not start, which was reported as final,
    // and no retry is started.
    if (!connected && mainloop_ != nullptr) {
        StartRetrying();
    }
    return connected;
}

bool PulseLoopbackCapture::ConnectLocked(EndpointNotificationClient* client)
{
    // Already connected: only the client changes; the context and stream stay.
    if (IsConnected()) {
        MainloopLock lock(*lib_, mainloop_);
        client_ = client;
        return true;
    }
    if (mainloop_ == nullptr && !StartMainloop()) {
        return false;
    }
    {
        MainloopLock lock(*lib_, mainloop_);
        // Kept also when this attempt fails: the reconnecting thread connects for this client.
        client_ = client;
        // A stream belongs to its context, so a new connection also drops the open stream; the
        // client reopens it after Reconnect's notification.
        DropStream();
        DropContext();
        // Reset after DropContext, which leaves TERMINATED; otherwise the wait below would end at
        // once on that stale state.
        contextState_ = PA_CONTEXT_UNCONNECTED;
        context_ = lib_->pa_context_new(lib_->pa_threaded_mainloop_get_api(mainloop_),
                                        applicationName_.c_str());
        if (context_ == nullptr) {
            ReportOnce("cannot create a sound-server context");
            return false;
        }
        lib_->pa_context_set_state_callback(context_, &PulseLoopbackCapture::OnContextState, this);
        ++connectAttempts_;
        // NOAUTOSPAWN: a server that is not running is not started.
        if (lib_->pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
            ReportOnce(lib_->pa_strerror(lib_->pa_context_errno(context_)));
            DropContext();
            return false;
        }
    }
    {
        // Waited outside the main loop's lock, since OnContextState runs on the loop thread under
        // that lock and notifies stateChanged_.
        std::unique_lock lock(stateMutex_);
        stateChanged_.wait_for(lock, std::chrono::milliseconds(timeoutMs_), [this] {
            const int state = contextState_.load();
            return state == PA_CONTEXT_READY || IsEnded(state) || stopping_;
        });
    }
    ServerNames names;
    {
        MainloopLock lock(*lib_, mainloop_);
        // A timeout, an ended context or the destructor's stopping all drop the context, and
        // Connect then starts retrying.
        if (contextState_.load() != PA_CONTEXT_READY) {
            ReportOnce(IsEnded(contextState_.load())
                           ? lib_->pa_strerror(lib_->pa_context_errno(context_))
                           : "no answer in time");
            DropContext();
            return false;
        }
        {
            // Under the main loop's lock, so that a loss told from now on asks for a retry.
            std::lock_guard retryLock(retryMutex_);
            retrying_ = false;
        }
        lib_->pa_context_set_subscribe_callback(
            context_,
            [](pa_context* context, pa_subscription_event_type_t type, uint32_t index, void* self) {
                OnServerEvent(context, static_cast<int>(type), index, self);
            },
            this);
        // Only server-facility events are asked for; the operation's result is not awaited, so it
        // is released at once.
        if (pa_operation* op = lib_->pa_context_subscribe(context_, PA_SUBSCRIPTION_MASK_SERVER,
                                                          nullptr, nullptr)) {
            lib_->pa_operation_unref(op);
        }
    }
    // Asked after the loop's lock is released, because the query waits for the loop thread; the
    // stored defaults are what OnServerEvent compares later changes with.
    if (QueryServerNames(names)) {
        MainloopLock lock(*lib_, mainloop_);
        defaults_ = names;
    }
    // The success line is printed only after a failure was reported, and clearing reported_ lets
    // the next failure be reported again.
    if (reported_.exchange(false)) {
        std::fprintf(stderr, "%s: sound server: connected; the music mode listens again\n",
                     applicationName_.c_str());
    }
    return true;
}

void PulseLoopbackCapture::StartRetrying()
{
    {
        std::lock_guard lock(retryMutex_);
        retrying_ = true;
    }
    retryWake_.notify_all();
}

// Sleeps until retrying_ is set. Each attempt first waits its pause, waking early only for
// stopping_. retryMutex_ is released around Reconnect because ConnectLocked takes it to clear
// retrying_. The attempt count restarts at 0 with each new run of failures.
void PulseLoopbackCapture::ReconnectLoop()
{
    std::unique_lock lock(retryMutex_);
    for (;;) {
        retryWake_.wait(lock, [this] { return stopping_ || retrying_; });
        for (int attempt = 0; retrying_; ++attempt) {
            const auto pause = attempt < kSoonRetries ? kRetrySoon : kRetryLater;
            if (retryWake_.wait_for(lock, pause, [this] { return stopping_.load(); })) {
                return;
            }
            lock.unlock();
            Reconnect();  // a connection clears retrying_
            lock.lock();
        }
        // After a connection the loop goes back to waiting for the next loss.
        if (stopping_) {
            return;
        }
    }
}

void PulseLoopbackCapture::Reconnect()
{
    EndpointNotificationClient* client = nullptr;
    std::string sink;
    {
        std::lock_guard connecting(connectMutex_);
        if (IsConnected()) {
            return;  // a Connect of the client's was first and opened what it needs
        }
        {
            MainloopLock lock(*lib_, mainloop_);
            // Read under the loop's lock, since ConnectLocked and the destructor write client_
            // under it.
            client = client_;
        }
        if (!ConnectLocked(client)) {
            return;
        }
        MainloopLock lock(*lib_, mainloop_);
        sink = defaults_.sink;
    }
    // To the client the server's default output is new: it opens its stream on it again.
    if (client != nullptr) {
        notifier_->Post([client, sink] {
            client->OnDefaultDeviceChanged(DataFlow::Render, DeviceRole::Console, sink);
        });
    }
}

bool PulseLoopbackCapture::StartMainloop()
{
    std::string error;
    // A library that cannot be loaded leaves mainloop_ null, so Connect starts no retries.
    lib_ = LoadPulseLibrary(libraryName_, error);
    if (lib_ == nullptr) {
        ReportOnce(error, true);
        return false;
    }
    pa_threaded_mainloop* mainloop = lib_->pa_threaded_mainloop_new();
    if (mainloop == nullptr || lib_->pa_threaded_mainloop_start(mainloop) < 0) {
        if (mainloop != nullptr) {
            lib_->pa_threaded_mainloop_free(mainloop);
        }
        ReportOnce("cannot start the sound client's thread", true);
        return false;
    }
    mainloop_ = mainloop;
    // Started once, with the first main loop; mainloop_ stays set until the destructor.
    reconnector_ = std::thread([this] { ReconnectLoop(); });
    return true;
}

bool PulseLoopbackCapture::IsConnected() const
{
    // contextState_ is atomic, so this reads it without taking a lock.
    return mainloop_ != nullptr && contextState_.load() == PA_CONTEXT_READY;
}

std::string PulseLoopbackCapture::DefaultRenderEndpoint()
{
    ServerNames names;
    if (!QueryServerNames(names)) {
        return {};
    }
    return names.sink;
}

bool PulseLoopbackCapture::Open(const std::string& id, bool loopback)
{
    // Any open stream is closed, so a failed Open leaves none open.
    if (!IsConnected() || id.empty()) {
        Close();
        return false;
    }
    // Looked up before the loop's lock is taken, because the query waits for the loop thread.
    const std::string source = loopback ? QueryMonitorSource(id) : id;
    MainloopLock lock(*lib_, mainloop_);
    // The old stream is dropped even when the new one then fails.
    DropStream();
    if (source.empty() || context_ == nullptr) {
        return false;
    }
    pa_channel_map map;
    lib_->pa_channel_map_init_stereo(&map);
    stream_ = lib_->pa_stream_new(context_, "music capture", &kSampleSpec, &map);
    if (stream_ == nullptr) {
        return false;
    }
    lib_->pa_stream_set_state_callback(stream_, &PulseLoopbackCapture::OnStreamState, this);
    pa_buffer_attr attr;
    // 0xFF bytes make every field (uint32_t)-1, the library's value for the server's default.
    std::memset(&attr, 0xFF, sizeof attr);  // every field: the server's choice
    // 200 ms of 48000 Hz stereo floats is 9600 frames of 8 bytes, 76800 bytes; 10 ms is 480
    // frames, 3840 bytes.
    attr.maxlength = static_cast<uint32_t>(lib_->pa_usec_to_bytes(kBacklogUsec, &kSampleSpec));
    attr.fragsize = static_cast<uint32_t>(lib_->pa_usec_to_bytes(kFragmentUsec, &kSampleSpec));
    // The stream starts paused; OnStreamState calls ApplyActive once it is ready, which uncorks it
    // when active_ is set.
    const auto flags =
        static_cast<pa_stream_flags_t>(PA_STREAM_ADJUST_LATENCY | PA_STREAM_START_CORKED);
    if (lib_->pa_stream_connect_record(stream_, source.c_str(), &attr, flags) < 0) {
        DropStream();
        return false;
    }
    streamSource_ = source;
    return true;
}

void PulseLoopbackCapture::Close()
{
    if (mainloop_ == nullptr) {
        return;
    }
    MainloopLock lock(*lib_, mainloop_);
    DropStream();
}

void PulseLoopbackCapture::SetActive(bool active)
{
    if (mainloop_ == nullptr) {
        return;
    }
    MainloopLock lock(*lib_, mainloop_);
    // An unchanged state does nothing, so a repeated SetActive(true) does not flush the stream.
    if (active_ == active) {
        return;
    }
    active_ = active;
    ApplyActive();
}

ReadResult PulseLoopbackCapture::Read(const PacketSink& sink)
{
    // samples_ and packetEnds_ are members reused by each call, so reads take turns.
    std::lock_guard reading(readMutex_);
    samples_.clear();
    packetEnds_.clear();
    ReadResult result = ReadResult::Drained;
    if (mainloop_ == nullptr) {
        return result;
    }
    {
        MainloopLock lock(*lib_, mainloop_);
        if (stream_ == nullptr) {
            return result;
        }
        const pa_stream_state_t state = lib_->pa_stream_get_state(stream_);
        // A stream still connecting is not lost: Drained with no packets.
        if (state == PA_STREAM_UNCONNECTED || state == PA_STREAM_CREATING) {
            return result;
        }
        if (state != PA_STREAM_READY) {
            return ReadResult::Lost;
        }
        for (;;) {
            const size_t readable = lib_->pa_stream_readable_size(stream_);
            // (size_t)-1 is the library's error value.
            if (readable == static_cast<size_t>(-1)) {
                result = ReadResult::Lost;
                break;
            }
            if (readable == 0) {
                break;
            }
            const void* data = nullptr;
            size_t bytes = 0;
            if (lib_->pa_stream_peek(stream_, &data, &bytes) < 0) {
                result = ReadResult::Lost;
                break;
            }
            if (bytes == 0) {
                break;
            }
            if (data != nullptr) {
                // Copied: the server's block need not be aligned for floats.
                const size_t floats = bytes / sizeof(float);
                const size_t start = samples_.size();
                samples_.resize(start + floats);
                std::memcpy(samples_.data() + start, data, floats * sizeof(float));
                // Packets are kept as end offsets into samples_, so they can be handed over after
                // the lock is released.
                packetEnds_.push_back(samples_.size());
            }
            // A hole (no data) is dropped like a packet.
            lib_->pa_stream_drop(stream_);
        }
    }
    size_t start = 0;
    for (const size_t end : packetEnds_) {
        const std::span<const float> packet(samples_.data() + start, end - start);
        // 960 floats give 480 frames; an odd count leaves its last float in the span but outside
        // the frame count.
        sink(packet, packet.size() / kCaptureChannels);
        start = end;
    }
    return result;
}

std::string PulseLoopbackCapture::RunningSource() const
{
    if (mainloop_ == nullptr) {
        return {};
    }
    MainloopLock lock(*lib_, mainloop_);
    // Empty until the stream is ready, although streamSource_ is set as soon as Open connects it.
    if (stream_ == nullptr || lib_->pa_stream_get_state(stream_) != PA_STREAM_READY) {
        return {};
    }
    return streamSource_;
}

void PulseLoopbackCapture::OnContextState(pa_context* context, void* self)
{
    auto* capture = static_cast<PulseLoopbackCapture*>(self);
    const int state = capture->lib_->pa_context_get_state(context);
    // Only a drop from READY to an end state starts retrying; failures while connecting are
    // handled by ConnectLocked itself.
    const int before = capture->contextState_.exchange(state);
    if (before == PA_CONTEXT_READY && IsEnded(state)) {
        capture->ReportOnce("connection lost");
        capture->StartRetrying();
    }
    // Notified under stateMutex_, so a waiter between its predicate check and its sleep cannot
    // miss the change.
    std::lock_guard lock(capture->stateMutex_);
    capture->stateChanged_.notify_all();
}

void PulseLoopbackCapture::OnServerEvent(pa_context* context, int type, uint32_t, void* self)
{
    if ((type & PA_SUBSCRIPTION_EVENT_FACILITY_MASK) != PA_SUBSCRIPTION_EVENT_SERVER) {
        return;
    }
    // The new defaults are asked for here, on the main loop's thread, and compared with the
    // last ones; a change is told to the client on the notification thread.
    const PulseLibrary& lib = *static_cast<PulseLoopbackCapture*>(self)->lib_;
    pa_operation* op = lib.pa_context_get_server_info(
        context,
        [](pa_context*, const pa_server_info* info, void* userdata) {
            auto* capture = static_cast<PulseLoopbackCapture*>(userdata);
            if (info == nullptr) {
                return;
            }
            ServerNames now;
            CopyText(now.sink, info->default_sink_name);
            CopyText(now.source, info->default_source_name);
            // Read on the loop thread, which holds the loop's lock. Sink and source are compared
            // separately, and each change is posted once; defaults_ is updated even when there is
            // no client.
            EndpointNotificationClient* client = capture->client_;
            if (client != nullptr && now.sink != capture->defaults_.sink) {
                capture->notifier_->Post([client, id = now.sink] {
                    client->OnDefaultDeviceChanged(DataFlow::Render, DeviceRole::Console, id);
                });
            }
            if (client != nullptr && now.source != capture->defaults_.source) {
                capture->notifier_->Post([client, id = now.source] {
                    client->OnDefaultDeviceChanged(DataFlow::Capture, DeviceRole::Console, id);
                });
            }
            capture->defaults_ = std::move(now);
        },
        self);
    if (op != nullptr) {
        lib.pa_operation_unref(op);
    }
}

void PulseLoopbackCapture::OnStreamState(pa_stream* stream, void* self)
{
    auto* capture = static_cast<PulseLoopbackCapture*>(self);
    // Only the current stream's readiness applies the pending cork state; a stream that has been
    // replaced is ignored.
    if (stream == capture->stream_ &&
        capture->lib_->pa_stream_get_state(stream) == PA_STREAM_READY) {
        capture->ApplyActive();
    }
}

bool PulseLoopbackCapture::QueryServerNames(ServerNames& names)
{
    // Waiting for the reply on the loop thread would block the loop that has to deliver it, so the
    // query is refused there.
    if (!IsConnected() || lib_->pa_threaded_mainloop_in_thread(mainloop_)) {
        return false;
    }
    Reply reply;
    pa_operation* op = nullptr;
    {
        MainloopLock lock(*lib_, mainloop_);
        op = lib_->pa_context_get_server_info(context_, &OnServerInfo, &reply);
        if (op == nullptr) {
            return false;
        }
    }
    if (!AwaitReply(*lib_, mainloop_, op, reply, timeoutMs_)) {
        return false;
    }
    names.sink = reply.first;
    names.source = reply.second;
    return true;
}

std::string PulseLoopbackCapture::QueryMonitorSource(const std::string& sink)
{
    if (!IsConnected() || lib_->pa_threaded_mainloop_in_thread(mainloop_)) {
        return {};
    }
    Reply reply;
    pa_operation* op = nullptr;
    {
        MainloopLock lock(*lib_, mainloop_);
        op = lib_->pa_context_get_sink_info_by_name(context_, sink.c_str(), &OnSinkInfo, &reply);
        if (op == nullptr) {
            return {};
        }
    }
    return AwaitReply(*lib_, mainloop_, op, reply, timeoutMs_) ? reply.first : std::string();
}

void PulseLoopbackCapture::ReportOnce(const std::string& what, bool final)
{
    // Only the first failure since the last successful connection is printed.
    if (!reported_.exchange(true)) {
        std::fprintf(stderr, "%s: sound server: %s; the music mode stays silent%s\n",
                     applicationName_.c_str(), what.c_str(),
                     final ? "" : " until it can connect again");
    }
}

void PulseLoopbackCapture::DropStream()
{
    streamSource_.clear();
    if (stream_ == nullptr) {
        return;
    }
    // Detached before the disconnect, so OnStreamState never runs for a stream being released.
    lib_->pa_stream_set_state_callback(stream_, nullptr, nullptr);
    if (lib_->pa_stream_get_state(stream_) == PA_STREAM_READY ||
        lib_->pa_stream_get_state(stream_) == PA_STREAM_CREATING) {
        lib_->pa_stream_disconnect(stream_);
    }
    lib_->pa_stream_unref(stream_);
    stream_ = nullptr;
}

void PulseLoopbackCapture::DropContext()
{
    if (context_ == nullptr) {
        return;
    }
    // Detached first: otherwise the disconnect would reach OnContextState as a drop from READY to
    // TERMINATED and start retrying.
    lib_->pa_context_set_state_callback(context_, nullptr, nullptr);
    lib_->pa_context_set_subscribe_callback(context_, nullptr, nullptr);
    lib_->pa_context_disconnect(context_);
    lib_->pa_context_unref(context_);
    context_ = nullptr;
    // Makes IsConnected false until a new context becomes ready.
    contextState_ = PA_CONTEXT_TERMINATED;
}

void PulseLoopbackCapture::ApplyActive()
{
    if (stream_ == nullptr || lib_->pa_stream_get_state(stream_) != PA_STREAM_READY) {
        return;  // applied when the stream becomes ready
    }
    // 1 pauses the stream and 0 resumes it.
    if (pa_operation* op = lib_->pa_stream_cork(stream_, active_ ? 0 : 1, nullptr, nullptr)) {
        lib_->pa_operation_unref(op);
    }
    if (active_) {
        // What waited from before the pause is not played into the next frames.
        if (pa_operation* op = lib_->pa_stream_flush(stream_, nullptr, nullptr)) {
            lib_->pa_operation_unref(op);
        }
    }
}

}  // namespace audio
