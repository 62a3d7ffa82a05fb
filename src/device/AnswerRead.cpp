/*
 * Reads one delivered input report into a zeroed buffer, so undelivered bytes read as zero.
 */
#include "device/AnswerRead.h"

#include "platform/hid/ReportDelivery.h"

int ReadAnswer(hid::HidDevice& device, std::array<uint8_t, REPORT_SIZE>& answer, int timeoutMs)
{
    answer.fill(0);
    return hid::ReadDelivered(device, answer.data(), answer.size(), timeoutMs);
}
