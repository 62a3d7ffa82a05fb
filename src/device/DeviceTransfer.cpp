// Tables cut into chunks of REPORT_DATA_MAX bytes, and the batch markers around them.
#include <algorithm>

#include "device/DeviceManager.h"
#include "device/TableChunks.h"

// The same count ReadTable and WriteTable use to cut a table of this length into chunks.
size_t DeviceManager::ChunkCount(size_t length) { return TableChunkCount(length); }

bool DeviceManager::SendSimpleCommand(DeviceCommand command)
{
    DeviceReport request = DeviceReport::Request(command);
    return SendCommand(request);
}

bool DeviceManager::BeginBatch()
{
    // stopping_ is read once, so the entry pushed below and the request sent agree even when
    // StopExchanges runs in between.
    const bool sent = !stopping_;
    {
        // Counted as gone out once asked for: the keyboard may have taken a request whose
        // answer was lost.
        std::lock_guard lock(batchMutex_);
        batches_.push_back(sent);
    }
    // A batch refused is a write that does not reach the keyboard.
    if (!sent) ++failedExchanges_;
    // When stopped, nothing is sent, and the false entry makes the matching EndBatch skip its end
    // request too; a begin that was sent but failed still leaves a true entry, so its end still
    // goes out.
    return sent && SendSimpleCommand(CMD_BEGIN_BATCH);
}

bool DeviceManager::EndBatch()
{
    {
        std::lock_guard lock(batchMutex_);
        // With no entry left (an end without a begin, or after EndOpenBatch cleared the stack),
        // the end request is sent anyway.
        if (!batches_.empty()) {
            const bool begun = batches_.back();
            batches_.pop_back();
            // A refused begin makes its end refused too: nothing sent, false returned.
            if (!begun) return false;
        }
    }
    return SendSimpleCommand(CMD_END_BATCH);
}

bool DeviceManager::InBatch()
{
    std::lock_guard lock(batchMutex_);
    // Only entries whose begin went out count, so a stack holding only refused begins is not in a
    // batch.
    return std::find(batches_.begin(), batches_.end(), true) != batches_.end();
}

bool DeviceManager::EndOpenBatch()
{
    if (!InBatch()) return true;
    {
        std::lock_guard lock(batchMutex_);
        // Every entry goes, refused ones included, and one end request closes all the nested
        // batches; an EndBatch still to come from a caller finds the stack empty and sends another
        // end request.
        batches_.clear();
    }
    return SendSimpleCommand(CMD_END_BATCH);
}

bool DeviceManager::WriteChunk(DeviceCommand command, uint16_t address,
                               std::span<const uint8_t> data)
{
    DeviceReport request = DeviceReport::Request(command, address, data.data(), data.size());
    return SendCommand(request);
}

bool DeviceManager::ReadChunk(DeviceCommand command, uint16_t address, size_t length,
                              std::span<uint8_t, REPORT_DATA_MAX> out)
{
    DeviceReport report = DeviceReport::Request(command, address, nullptr, length);
    const bool ok = SendCommandChecked(report);
    // A failed read leaves the request in place, whose data bytes are all zero.
    std::copy(report.AnswerData().begin(), report.AnswerData().end(), out.begin());
    return ok;
}

bool DeviceManager::WriteTable(DeviceCommand command, uint16_t base, std::span<const uint8_t> table,
                               bool stopAtFailure)
{
    return WriteChunks(command, base, table, ChunkCount(table.size()), stopAtFailure);
}

bool DeviceManager::WriteChunks(DeviceCommand command, uint16_t base,
                                std::span<const uint8_t> table, size_t chunks, bool stopAtFailure)
{
    bool all = true;
    for (size_t i = 0; i < chunks; ++i) {
        // Chunk i starts at i × REPORT_DATA_MAX, so chunk 2 goes to base + 2 × REPORT_DATA_MAX;
        // the sum is cut to 16 bits and wraps past 0xFFFF.
        const size_t offset = i * REPORT_DATA_MAX;
        // An image's closing chunk may start at its end, with no bytes.
        const size_t size = std::min(REPORT_DATA_MAX, table.size() - offset);
        const auto address = static_cast<uint16_t>(base + offset);
        if (!WriteChunk(command, address, table.subspan(offset, size))) {
            all = false;
            // Without stopAtFailure the later chunks still go out, so one lost chunk does not
            // leave the rest of the table unwritten.
            if (stopAtFailure) break;
        }
    }
    return all;
}

bool DeviceManager::ReadTable(DeviceCommand command, uint16_t base, size_t length,
                              std::span<uint8_t> out, bool stopAtFailure)
{
    bool all = true;
    const size_t chunks = ChunkCount(length);
    std::array<uint8_t, REPORT_DATA_MAX> chunk{};
    for (size_t i = 0; i < chunks; ++i) {
        const size_t offset = i * REPORT_DATA_MAX;
        const size_t size = std::min(REPORT_DATA_MAX, length - offset);
        // The one buffer is reused, and ReadChunk overwrites all of it each time, so no bytes of
        // an earlier chunk remain.
        const bool ok = ReadChunk(command, static_cast<uint16_t>(base + offset), size, chunk);
        // Chunks past the end of out are still read but dropped; the last chunk that reaches into
        // out is cut at its end, and a whole chunk is copied even where length ends inside it.
        if (offset < out.size()) {
            std::copy_n(chunk.begin(), std::min(REPORT_DATA_MAX, out.size() - offset),
                        out.begin() + static_cast<std::ptrdiff_t>(offset));
        }
        if (!ok) {
            all = false;
            if (stopAtFailure) break;
        }
    }
    return all;
}

bool DeviceManager::WriteTableBatch(DeviceCommand command, uint16_t base,
                                    std::span<const uint8_t> table)
{
    // Every step runs whatever the earlier ones gave, so EndBatch always pops the entry BeginBatch
    // pushed.
    const bool begun = BeginBatch();
    const bool written = WriteTable(command, base, table);
    const bool ended = EndBatch();
    return begun && written && ended;
}

bool DeviceManager::WriteImageBatch(DeviceCommand command, uint16_t base,
                                    std::span<const uint8_t> image)
{
    const bool begun = BeginBatch();
    // ImageChunkCount rather than ChunkCount, so the closing chunk may be empty; every chunk is
    // sent even after a failure.
    const bool written = WriteChunks(command, base, image, ImageChunkCount(image.size()), false);
    const bool ended = EndBatch();
    return begun && written && ended;
}

bool DeviceManager::ReadTableBatch(DeviceCommand command, uint16_t base, size_t length,
                                   std::span<uint8_t> out)
{
    const bool begun = BeginBatch();
    const bool read = ReadTable(command, base, length, out);
    const bool ended = EndBatch();
    return begun && read && ended;
}
