/*
 * Keeps the one list of open keyboard interfaces: a table of supported vendor, product and name
 * entries filters the HID enumeration, and each match is opened, checked for full-size reports and
 * recorded with its type. Requests go to one current handle, chosen by connection kind among the
 * records of the current type and cached until the records are closed or rescanned. Rescan closes
 * everything, scans again and only then sets connected_, with no type selected. ReadDeviceInfo is
 * the one request sent from here, used while scanning and by AnswersWithin.
 */
#include "device/DeviceManager.h"

#include <algorithm>
#include <set>

#include "device/AnsiText.h"
#include "device/AnswerRead.h"
#include "device/Pause.h"

namespace {

// Info request: 10 ms after the write, then one read of up to 100 ms. Any failure costs a 1 s
// pause, which is what spaces AnswersWithin's retries. A stated text length above 60 bytes is
// refused.
constexpr int kInfoReadPauseMs = 10;
constexpr int kInfoReadTimeoutMs = 100;
constexpr int kInfoFailurePauseMs = 1000;
constexpr size_t kInfoTextMax = 60;

}  // namespace

DeviceManager& DeviceManager::GetInstance()
{
    // Created on first use; its destructor calls CloseAllDevices at program exit.
    static DeviceManager instance;
    return instance;
}

DeviceManager::DeviceManager() = default;

DeviceManager::~DeviceManager() { CloseAllDevices(); }

void DeviceManager::AddSupportedDevice(int vendorId, int productId, const std::wstring& productName,
                                       int deviceType, int extra)
{
    // Entries are appended without a duplicate check; lookups take the first match.
    supported_.push_back({vendorId, productId, productName, deviceType, extra});
}

const SupportedDevice* DeviceManager::FindSupported(int vendorId, int productId,
                                                    const std::wstring& productString) const
{
    for (const SupportedDevice& entry : supported_) {
        if (entry.vendorId != vendorId || entry.productId != productId) continue;
        // An entry with an empty product name matches any product string for its ids; otherwise
        // the strings must be equal. With entries (vid, pid, L"") then (vid, pid, L"X"), the first
        // wins for any string.
        if (entry.productName.empty() || entry.productName == productString) return &entry;
    }
    return nullptr;
}

bool DeviceManager::IsSupported(int vendorId, int productId,
                                const std::wstring& productString) const
{
    return FindSupported(vendorId, productId, productString) != nullptr;
}

int DeviceManager::GetDeviceType(int vendorId, int productId,
                                 const std::wstring& productString) const
{
    const SupportedDevice* entry = FindSupported(vendorId, productId, productString);
    // 0 when no entry matches.
    return entry != nullptr ? entry->deviceType : 0;
}

void DeviceManager::ScanDevices()
{
    hid::HidBackend& backend = hid::Backend();
    // hidraw lists one interface once per top-level collection; it is opened only once.
    std::set<std::string> listedPaths;
    // Paths already recorded are skipped, so a scan over existing records adds only new
    // interfaces.
    for (const auto& record : devices_) listedPaths.insert(record->devicePath);

    bool denied = false;
    for (const hid::HidDeviceInfo& info : backend.Enumerate()) {
        if (!IsSupported(info.vendorId, info.productId, info.productString)) continue;
        if (listedPaths.count(info.path) != 0) continue;
        std::unique_ptr<hid::HidDevice> handle = backend.Open(info.path);
        if (!handle) {
            // An interface that fails to open is skipped; LastOpenDenied records whether access
            // was refused.
            denied = denied || backend.LastOpenDenied();
            continue;
        }
        // Interfaces whose reports are shorter than REPORT_SIZE cannot carry the exchange; their
        // handle goes out of scope at the end of the iteration.
        if (handle->OutputReportLength() < static_cast<int>(REPORT_SIZE) ||
            handle->InputReportLength() < static_cast<int>(REPORT_SIZE)) {
            continue;
        }
        // The answer is not kept; a silent interface still costs the 1 s failure pause.
        ReadDeviceInfo(handle.get());

        auto record = std::make_unique<DeviceRecord>();
        record->index = static_cast<int>(devices_.size());
        record->vendorId = info.vendorId;
        record->productId = info.productId;
        record->devicePath = info.path;
        record->productString = info.productString;
        record->handle = std::move(handle);
        record->releaseNumber = info.releaseNumber;
        record->deviceType = GetDeviceType(info.vendorId, info.productId, info.productString);
        // Each new record starts with connection kind 0 and status 1.
        record->connectionKind = 0;
        record->status = 1;
        listedPaths.insert(info.path);
        devices_.push_back(std::move(record));
    }
    // The interface that carries the key presses stays closed with the udev rule in place too:
    // a refusal counts only when nothing could be listed.
    accessDenied_ = denied && devices_.empty();
}

void DeviceManager::CloseAllDevices()
{
    // Returns early when connected_ is 0, leaving devices_ as it is.
    if (connected_ == 0) return;
    connected_ = 0;
    // The cached handle points into the records freed here.
    currentHandle_ = nullptr;
    devices_.clear();
}

void DeviceManager::Rescan()
{
    // The handle cache and records are dropped before the scan, and connected_ is set only after
    // it, so Exchange refuses requests meanwhile.
    ClearCurrentHandle();
    CloseAllDevices();
    ScanDevices();
    connected_ = 1;
    busy_ = 0;
    // No type selected, so every record counts, and the handle is chosen afresh on first use.
    currentType_ = 0;
    currentHandle_ = nullptr;
}

bool DeviceManager::CountsAsCurrentType(const DeviceRecord& record) const
{
    // A current type of 0 lets every record count.
    return currentType_ == 0 || record.deviceType == currentType_;
}

bool DeviceManager::GetDeviceList(std::vector<DeviceRecord*>& out) const
{
    // False only when nothing is recorded; true with nothing added when no record has the current
    // type. out is appended to, not cleared.
    if (devices_.empty()) return false;
    for (const auto& record : devices_) {
        if (CountsAsCurrentType(*record)) out.push_back(record.get());
    }
    return true;
}

int DeviceManager::GetConnectionKind() const
{
    // Kinds are tried in the order 0, 2, 1; the first kind any counting record has is returned, -1
    // when none counts.
    for (const int kind : {0, 2, 1}) {
        for (const auto& record : devices_) {
            if (CountsAsCurrentType(*record) && record->connectionKind == kind) return kind;
        }
    }
    return -1;
}

int DeviceManager::FindDeviceValue(int vendorId, int productId, const std::wstring& productText,
                                   int kind) const
{
    // Matches ids and kind, and the product string only when productText is not empty; the current
    // type is ignored. Returns the first match's status, or -1.
    for (const auto& record : devices_) {
        if (record->vendorId != vendorId || record->productId != productId ||
            record->connectionKind != kind) {
            continue;
        }
        if (!productText.empty() && record->productString != productText) continue;
        return record->status;
    }
    return -1;
}

hid::HidDevice* DeviceManager::GetCurrentHandle()
{
    // The cached handle is reused until CloseAllDevices or Rescan resets it; a new one is chosen
    // in kind order 0, 1, 2, unlike GetConnectionKind's 0, 2, 1.
    if (currentHandle_ != nullptr) return currentHandle_;
    for (const int kind : {0, 1, 2}) {
        for (const auto& record : devices_) {
            if (CountsAsCurrentType(*record) && record->connectionKind == kind && record->handle) {
                currentHandle_ = record->handle.get();
                return currentHandle_;
            }
        }
    }
    return nullptr;
}

const DeviceRecord* DeviceManager::RecordOfCurrentHandle() const
{
    // Found by handle pointer; null before a handle has been chosen, so the release number reads 0
    // until then.
    if (currentHandle_ == nullptr) return nullptr;
    for (const auto& record : devices_) {
        if (record->handle.get() == currentHandle_) return record.get();
    }
    return nullptr;
}

int DeviceManager::GetCurrentReleaseNumber() const
{
    const DeviceRecord* record = RecordOfCurrentHandle();
    // 0 with no current record, which the firmware check takes as no version to compare.
    return record != nullptr ? record->releaseNumber : 0;
}

std::wstring DeviceManager::ReadDeviceInfo(hid::HidDevice* handle)
{
    BusyScope busy(busy_);
    if (handle == nullptr) return {};
    DeviceReport request = DeviceReport::Command(CMD_GET_DEVICE_INFO);

    std::array<uint8_t, REPORT_SIZE> answer{};
    int got = 0;
    // The request is written directly, without Exchange's gate, retry or resend.
    const bool written = handle->Write(request.data(), request.size()) > 0;
    if (written) {
        PauseMs(kInfoReadPauseMs);
        got = ReadAnswer(*handle, answer, kInfoReadTimeoutMs);
    }
    // A failed write, an empty read or a zero first data byte all count as no answer.
    if (!written || got <= 0 || answer[kAnswerDataByte] == 0) {
        PauseMs(kInfoFailurePauseMs);
        return {};
    }
    // Two bytes, little-endian: 0x0C, 0x00 give 12. A length over 60 is refused without the
    // failure pause.
    const size_t length = answer[kAnswerLengthByte] | (answer[kAnswerLengthByte + 1] << 8);
    if (length > kInfoTextMax) return {};
    // Never past the bytes that were delivered.
    const size_t available = static_cast<size_t>(got) > kAnswerDataByte ? got - kAnswerDataByte : 0;
    return AnsiToWide(answer.data() + kAnswerDataByte, std::min(length, available));
}
