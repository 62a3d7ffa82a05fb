/*
 * Notes this thread's read-failure count when a step opens; ReadsSound compares against it, and
 * outside a step it always answers true.
 */
#include "app/StepReadWatch.h"

#include <cstdint>

#include "storage/WriteFailures.h"

namespace {

thread_local bool inStep = false;
thread_local uint64_t failuresAtStep = 0;

}  // namespace

StepReadWatch::StepReadWatch()
{
    inStep = true;
    failuresAtStep = storage::ThreadReadFailures();
}

StepReadWatch::~StepReadWatch() { inStep = false; }

bool StepReadWatch::ReadsSound()
{
    return !inStep || storage::ThreadReadFailures() == failuresAtStep;
}
