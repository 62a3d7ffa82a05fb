// The request and answer exchange with the keyboard.
#include <algorithm>
#include <chrono>

#include "device/AnswerRead.h"
#include "device/DeviceManager.h"
#include "device/Pause.h"
#include "device/ProfileSwitchReport.h"

namespace {

// Timings of Exchange: short pauses around each write, then up to 20 reads of 30 ms (about 600 ms)
// before a single resend with one 50 ms read.
constexpr int kWritePauseMs = 2;
constexpr int kAnswerReads = 20;
constexpr int kAnswerReadTimeoutMs = 30;
constexpr int kResendPauseMs = 100;
constexpr int kResendReadTimeoutMs = 50;
// ExchangeChecked has no resend: three reads of 50 ms, about 150 ms, and it gives up.
constexpr int kCheckedReads = 3;
constexpr int kCheckedReadTimeoutMs = 50;

using Answer = std::array<uint8_t, REPORT_SIZE>;

}  // namespace

// Every exchange that ends without an answer adds one to failedExchanges_; the exchange itself is
// Exchange's.
bool DeviceManager::SendCommand(DeviceReport& report)
{
    const bool answered = Exchange(report);
    if (!answered) ++failedExchanges_;
    return answered;
}

bool DeviceManager::Exchange(DeviceReport& report)
{
    if (connected_ == 0) return false;
    // While stopping_ is set, only CMD_END_BATCH still goes out.
    if (stopping_ && report[kRequestCommandByte] != CMD_END_BATCH) return false;
    const WriteGate gate = writeGate_.load();
    // A set write gate is asked before every command except the batch begin and end markers; a
    // refusal fails the exchange before the device is touched.
    if (gate != nullptr && report[kRequestCommandByte] != CMD_BEGIN_BATCH &&
        report[kRequestCommandByte] != CMD_END_BATCH && !gate()) {
        return false;
    }
    BusyScope busy(busy_);
    hid::HidDevice* device = GetCurrentHandle();
    if (device == nullptr) return false;

    PauseMs(kWritePauseMs);
    // The checksum is set just before writing, so it covers every byte the caller filled in.
    report[kRequestChecksumByte] = ReportChecksum(report);
    // A failed write is tried once more after a short pause; a second failure gives up before any
    // read.
    if (device->Write(report.data(), report.size()) <= 0) {
        PauseMs(kWritePauseMs);
        if (device->Write(report.data(), report.size()) <= 0) return false;
    }
    PauseMs(kWritePauseMs);

    Answer answer{};
    bool answered = false;
    // Reads go on until one carries the answer mark; a report of another kind, such as a profile
    // switch, is set aside by KeepUnaskedReport and the loop keeps reading.
    for (int attempt = 0; attempt < kAnswerReads; ++attempt) {
        const int got = ReadAnswer(*device, answer, kAnswerReadTimeoutMs);
        KeepUnaskedReport(answer, got);
        // A vanished device answers nothing more; waiting out the attempts gains nothing.
        if (got < 0) return false;
        if (got > 0 && answer[kAnswerMarkByte] == REPORT_ANSWER_MARK) {
            answered = true;
            break;
        }
    }
    // With no marked answer after all reads, the same report, checksum already set, is written
    // again and one shorter read decides.
    if (!answered) {
        PauseMs(kResendPauseMs);
        device->Write(report.data(), report.size());
        const int got = ReadAnswer(*device, answer, kResendReadTimeoutMs);
        KeepUnaskedReport(answer, got);
        if (got <= 0 || answer[kAnswerMarkByte] != REPORT_ANSWER_MARK) return false;
    }
    // On success the caller's report is overwritten by the answer, so its request bytes are gone.
    report.bytes = answer;
    return true;
}

bool DeviceManager::SendCommandChecked(DeviceReport& report)
{
    const bool answered = ExchangeChecked(report);
    if (!answered) ++failedExchanges_;
    return answered;
}

bool DeviceManager::ExchangeChecked(DeviceReport& report)
{
    // Unlike Exchange, stopping_ refuses every command here, and the write gate is not asked.
    if (connected_ == 0 || stopping_) return false;
    BusyScope busy(busy_);
    hid::HidDevice* device = GetCurrentHandle();
    if (device == nullptr) return false;

    // 64 bytes go out; the HID layer pads the report with a zero, so the checksum over
    // bytes 5..63 is also the sum over what the device receives.
    report[kRequestChecksumByte] = ReportChecksum(report, REPORT_SIZE - 1);
    // The write is not retried, and no resend follows the reads.
    if (device->Write(report.data(), REPORT_SIZE - 1) <= 0) return false;

    Answer answer{};
    for (int attempt = 0; attempt < kCheckedReads; ++attempt) {
        const int got = ReadAnswer(*device, answer, kCheckedReadTimeoutMs);
        KeepUnaskedReport(answer, got);
        if (got < 0) return false;
        // Only an answer that echoes the request counts; the answer mark is not looked at here.
        if (got > 0 && DeviceReport{answer}.Echoes(report)) {
            report.bytes = answer;
            return true;
        }
    }
    return false;
}

void DeviceManager::KeepUnaskedReport(const Answer& report, int got)
{
    // The latest profile-switch report replaces any earlier one kept; ReadInputReport hands it
    // out.
    if (got > 0 && report[0] == kProfileSwitchReportKind) unaskedSwitch_ = report;
}

int DeviceManager::ReadInputReport(DeviceReport& report, int timeoutMs)
{
    report.bytes.fill(0);
    hid::HidDevice* device = GetCurrentHandle();
    if (device == nullptr) return 0;
    // A switch report caught during an exchange comes out first, counted as a full report, so it
    // is not lost; it is only handed out while a device handle exists.
    if (unaskedSwitch_) {
        report.bytes = *unaskedSwitch_;
        unaskedSwitch_.reset();
        return static_cast<int>(report.bytes.size());
    }
    return ReadAnswer(*device, report.bytes, timeoutMs);
}

bool DeviceManager::AnswersWithin(int waitMs)
{
    // Each unanswered request waits out its read time-out and the failure pause, so the
    // requests are spaced, never a busy loop.
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    // The loop is a do-while, so one request is made even when waitMs is 0 or stopping_ is already
    // set.
    do {
        hid::HidDevice* handle = GetCurrentHandle();
        if (handle == nullptr) return false;
        // Only a non-empty device text counts as an answer.
        if (!ReadDeviceInfo(handle).empty()) return true;
    } while (!stopping_ && std::chrono::steady_clock::now() < until);
    return false;
}
