// Waiting time after quick page switches and replugs: the main window with its worker thread
// against the in-process virtual keyboard, every click going through the controls as the
// user's does (the program's scripted-input entry):
// - a profile switch (from the pick in the lighting page's profile box to its wait dialog
//   closing) made right after 100 quick page switches (the performance and lighting pages taking
//   turns, 20 ms apart), against the same switch made on an idle program;
// - the time from the last of 100 quick page switches until the keyboard gets no more writes,
//   against one settings-block write and one lighting write queued on an idle program; with the
//   number of settings-block writes the switches cost;
// - the load after a quick replug (1.5 s out) against the load after a long one (5 s), each
//   from the keyboard coming back until the load's last write (the settings block) is done.
// Each is run 5 times; the medians are the figures to read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "BenchMainWindow.h"
#include "app/KeyboardDlg.h"
#include "app/TestEntry.h"
#include "device/DeviceReport.h"
#include "platform/mui/MComboBox.h"
#include "platform/mui/MWindow.h"
#include "platform/mui/WindowServices.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using bench::Pump;
using bench::WaitUntil;

constexpr int kRuns = 5;
constexpr int kPageSwitches = 100;
constexpr auto kSwitchSpacing = 20ms;
constexpr int kQuickReplugMs = 1500;
constexpr int kLongReplugMs = 5000;
constexpr int kPerformancePage = 7;
constexpr int kLightingPage = 4;
constexpr int kLightProfileCombo = 141;

bench::MainWindow& TheWindow()
{
    static bench::MainWindow window(L"BenchBacklog");
    return window;
}

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void PumpFor(std::chrono::milliseconds duration)
{
    const auto end = Clock::now() + duration;
    while (Clock::now() < end) Pump();
}

// No keyboard write waits in the queue or runs.
bool Quiet(KeyboardDlg& dlg)
{
    return dlg.worker.queue.Empty() && dlg.worker.runningWrite.load() == 0;
}

void ShowPage(KeyboardDlg& dlg, int pageId)
{
    HandleTestCommand(dlg, "click main 55 " + std::to_string(pageId));
}

// The performance and lighting pages taking turns, ending on the lighting page.
void SwitchPages(KeyboardDlg& dlg)
{
    for (int i = 0; i < kPageSwitches; ++i) {
        ShowPage(dlg, i % 2 == 0 ? kPerformancePage : kLightingPage);
        PumpFor(kSwitchSpacing);
    }
}

// Picks the other profile in the lighting page's box; the milliseconds until its wait dialog
// closed, or a negative number when it never did.
double SwitchProfile(KeyboardDlg& dlg)
{
    auto* combo = dlg.GetControlAs<MUI::MComboBox>(kLightProfileCombo);
    const int next = combo->GetCurSel() == 0 ? 1 : 0;
    const auto start = Clock::now();
    HandleTestCommand(dlg,
                      "pick " + std::to_string(kLightProfileCombo) + " " + std::to_string(next));
    const bool closed = WaitUntil([] {
        const HWND wait = MUI::FindWindow(L"", L"WaitDlg");
        return wait == nullptr || !MUI::IsWindowVisible(wait);
    });
    return closed ? MsSince(start) : -1;
}

size_t SettingsWrites(const vkb::VirtualKeyboard& keyboard)
{
    size_t writes = 0;
    for (const vkb::RequestRecord& request : keyboard.Requests()) {
        if (request.Command() == CMD_WRITE_SETTINGS) ++writes;
    }
    return writes;
}

void PageSwitchesThenProfileSwitch(benchmark::State& state)
{
    bench::MainWindow& window = TheWindow();
    if (!window.Ready()) {
        state.SkipWithError("the window did not load the keyboard");
        return;
    }
    KeyboardDlg& dlg = *window.dlg;
    std::vector<double> idleSwitch, busySwitch, oneWrite, quiet, writes;
    for (auto _ : state) {
        // The reference: the same switch from the lighting page of an idle program.
        ShowPage(dlg, kLightingPage);
        WaitUntil([&] { return window.Idle(); });
        idleSwitch.push_back(SwitchProfile(dlg));
        WaitUntil([&] { return window.Idle(); });

        // One settings-plus-lighting write on an idle program.
        auto start = Clock::now();
        dlg.QueueCommand(QCMD_WRITE_SETTINGS);
        dlg.QueueCommand(QCMD_WRITE_LIGHTING);
        WaitUntil([&] { return Quiet(dlg); });
        oneWrite.push_back(MsSince(start));
        WaitUntil([&] { return window.Idle(); });

        // The switches, then the keyboard left to finish what they queued.
        window.keyboard->ClearLog();
        SwitchPages(dlg);
        start = Clock::now();
        if (!WaitUntil([&] { return Quiet(dlg); })) {
            state.SkipWithError("the keyboard never went quiet");
            return;
        }
        quiet.push_back(MsSince(start));
        writes.push_back(static_cast<double>(SettingsWrites(*window.keyboard)));
        WaitUntil([&] { return window.Idle(); });

        // The switches, then a profile switch at once.
        SwitchPages(dlg);
        const double ms = SwitchProfile(dlg);
        if (ms < 0) {
            state.SkipWithError("the profile switch never ended");
            return;
        }
        busySwitch.push_back(ms);
        state.SetIterationTime(ms / 1000);
        state.PauseTiming();
        WaitUntil([&] { return window.Idle(); });
        state.ResumeTiming();
    }
    state.counters["switches"] = kPageSwitches;
    state.counters["switch_after_ms"] = Median(busySwitch);
    state.counters["switch_idle_ms"] = Median(idleSwitch);
    state.counters["quiet_after_ms"] = Median(quiet);
    state.counters["one_write_ms"] = Median(oneWrite);
    state.counters["settings_writes"] = Median(writes);
}
BENCHMARK(PageSwitchesThenProfileSwitch)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(kRuns);

// The keyboard pulled out for `ms` and plugged back in; the milliseconds from its return until
// the load has written the settings block and ended that batch, or a negative number.
double ReplugToLoaded(bench::MainWindow& window, int ms)
{
    window.keyboard->ClearLog();
    const auto back = Clock::now() + std::chrono::milliseconds(ms);
    window.keyboard->UnplugFor(ms);
    const bool loaded = WaitUntil([&] {
        if (Clock::now() < back || !window.dlg->connection.deviceOpened.load()) return false;
        const std::vector<vkb::RequestRecord> requests = window.keyboard->Requests();
        const auto written = std::find_if(
            requests.rbegin(), requests.rend(),
            [](const vkb::RequestRecord& r) { return r.Command() == CMD_WRITE_SETTINGS; });
        return written != requests.rend() && written != requests.rbegin() &&
               requests.back().Command() == CMD_END_BATCH;
    });
    return loaded ? std::chrono::duration<double, std::milli>(Clock::now() - back).count() : -1;
}

void QuickAndLongReplug(benchmark::State& state)
{
    bench::MainWindow& window = TheWindow();
    if (!window.Ready()) {
        state.SkipWithError("the window did not load the keyboard");
        return;
    }
    KeyboardDlg& dlg = *window.dlg;
    std::vector<double> quick, slow;
    for (auto _ : state) {
        // The key page, whose idle step polls the keyboard: a failed handle is met at once.
        ShowPage(dlg, 1);
        for (const int ms : {kQuickReplugMs, kLongReplugMs}) {
            WaitUntil([&] { return window.Idle(); });
            const double loadMs = ReplugToLoaded(window, ms);
            if (loadMs < 0) {
                state.SkipWithError("the keyboard was never loaded again");
                return;
            }
            (ms == kQuickReplugMs ? quick : slow).push_back(loadMs);
        }
        state.SetIterationTime(quick.back() / 1000);
    }
    state.counters["quick_replug_ms"] = kQuickReplugMs;
    state.counters["long_replug_ms"] = kLongReplugMs;
    state.counters["load_after_quick_ms"] = Median(quick);
    state.counters["load_after_long_ms"] = Median(slow);
}
BENCHMARK(QuickAndLongReplug)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(kRuns);

}  // namespace

BENCHMARK_MAIN();
