// The real program against the virtual keyboard on screens of several sizes: on each, every page
// and the states a page switches between (the key page's FN layer and palettes, the
// advanced-key page's lists, the lighting modes, the performance page's switches, the macro and
// settings pages) are opened as a user opens them, and every control shown must have a size,
// lie inside the window and the screen's work area, and draw over no other control unless it
// lies on it by design (on a card or picture that takes no input, in its container).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/ChildProgram.h"
#include "app/ControlCommands.h"
#include "app/MainWindowControls.h"
#include "app/ProgramProcessFixture.h"
#include "app/ProgramStates.h"
#include "app/advanced_keys/AdvKeyPageControls.h"
#include "app/keys/KeyPageControls.h"
#include "app/lighting/LightPageControls.h"
#include "app/macros/MacroPageControls.h"
#include "app/performance/PerfPageControls.h"
#include "keys/AdvKeyEditorIds.h"
#include "platform/os/SingleInstance.h"

namespace {

using apptest::ClickIn;
using apptest::ClickMain;

using namespace std::chrono_literals;

struct Box {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(const Box& b) const
    {
        return b.left >= left && b.right <= right && b.top >= top && b.bottom <= bottom;
    }
    bool Overlaps(const Box& b) const
    {
        return b.left < right && left < b.right && b.top < bottom && top < b.bottom;
    }
};

std::ostream& operator<<(std::ostream& out, const Box& b)
{
    return out << b.left << "," << b.top << "," << b.right << "," << b.bottom;
}

struct Control {
    unsigned id = 0;
    std::string className;
    unsigned parent = 0;
    bool area = false;
    Box box;
    Box drawn;  // the part of the box its drawing covers; empty when it draws nothing
};

// What the program's "layout" command printed.
struct Layout {
    Box window;
    Box screen;
    std::map<unsigned, Control> controls;
};

Box ParseBox(const std::string& text)
{
    Box b;
    std::sscanf(text.c_str(), "%d,%d,%d,%d", &b.left, &b.top, &b.right, &b.bottom);
    return b;
}

Layout ParseLayout(const std::string& line)
{
    Layout layout;
    std::istringstream in(line);
    std::string word, window, screen;
    in >> word >> window >> word >> screen;
    layout.window = ParseBox(window);
    layout.screen = ParseBox(screen);
    while (in >> word) {
        std::istringstream fields(word);
        Control c;
        std::string id, parent, area, box, drawn;
        std::getline(fields, id, ':');
        std::getline(fields, c.className, ':');
        std::getline(fields, parent, ':');
        std::getline(fields, area, ':');
        std::getline(fields, box, ':');
        std::getline(fields, drawn);
        c.id = static_cast<unsigned>(std::stoul(id));
        c.parent = static_cast<unsigned>(std::stoul(parent));
        c.area = area == "1";
        c.box = ParseBox(box);
        c.drawn = ParseBox(drawn);
        layout.controls[c.id] = c;
    }
    return layout;
}

// True when `outer` is `inner`'s container, or its container's, and so on.
bool HoldsByContainer(const Layout& layout, unsigned outer, unsigned inner)
{
    for (auto it = layout.controls.find(inner); it != layout.controls.end();
         it = layout.controls.find(it->second.parent)) {
        if (it->second.parent == outer) return true;
        if (it->second.parent == 0) return false;
    }
    return false;
}

// Everything wrong with the layout, one line each.
std::vector<std::string> Faults(const Layout& layout)
{
    std::vector<std::string> faults;
    const auto note = [&](const Control& c, const std::string& what) {
        std::ostringstream line;
        line << "control " << c.id << " (" << c.className << " at " << c.box << ") " << what;
        faults.push_back(line.str());
    };
    if (!layout.screen.Contains(layout.window)) {
        std::ostringstream line;
        line << "the window " << layout.window << " leaves the work area " << layout.screen;
        faults.push_back(line.str());
    }
    for (const auto& [id, c] : layout.controls) {
        if (c.box.right <= c.box.left || c.box.bottom <= c.box.top) {
            note(c, "has no size");
            continue;
        }
        if (!layout.window.Contains(c.box)) note(c, "leaves the window");
        if (!layout.screen.Contains(c.box)) note(c, "leaves the work area");
    }
    // Two controls are seen lying on each other when what they draw overlaps. That is their
    // design only when the drawing of one lies wholly on the other, and the one below is a
    // backdrop (an area that takes no input: a card, a picture, whose soft edges may show
    // beside what lies on it) or the container it sits in.
    const auto holds = [&layout](const Control& below, const Control& above) {
        return below.box.Contains(above.drawn) &&
               (below.area || HoldsByContainer(layout, below.id, above.id));
    };
    for (auto a = layout.controls.begin(); a != layout.controls.end(); ++a) {
        for (auto b = std::next(a); b != layout.controls.end(); ++b) {
            const Control& x = a->second;
            const Control& y = b->second;
            if (!x.drawn.Overlaps(y.drawn) || holds(x, y) || holds(y, x)) continue;
            std::ostringstream other;
            other << "is drawn over control " << y.id << " (" << y.className << " at " << y.box
                  << "), drawn at " << x.drawn << " and " << y.drawn;
            note(x, other.str());
        }
    }
    return faults;
}

struct Screen {
    int width, height;
};

// One state of the window: the commands that reach it from the state before.
struct Step {
    const char* name;
    std::vector<std::string> commands;
};

// The pages by the tab control's page ids, and the states within them, as a user goes through.
std::vector<Step> Steps()
{
    constexpr unsigned kTabs = MainId::kTabCtrl;
    // The advanced-key page's RS type button.
    constexpr unsigned kRapidSnapButton = AdvKeyPageId::kFirstTypeButton + 3;
    return {
        {"key page", {ClickMain(kTabs, 1)}},
        {"key page, FN layer", {ClickMain(KeyPageId::kLayers, 1)}},
        {"key page, palette 1",
         {ClickMain(KeyPageId::kLayers, 0), ClickMain(KeyPageId::kTypeTab, 1)}},
        {"key page, palette 2", {ClickMain(KeyPageId::kTypeTab, 2)}},
        {"key page, palette 3", {ClickMain(KeyPageId::kTypeTab, 3)}},
        {"key page, palette 4", {ClickMain(KeyPageId::kTypeTab, 4)}},
        {"key page, palette 5", {ClickMain(KeyPageId::kTypeTab, 5)}},
        {"key page, FN layer palette 5", {ClickMain(KeyPageId::kLayers, 1)}},
        {"key page, key functions",
         {ClickMain(KeyPageId::kLayers, 0), ClickMain(KeyPageId::kTypeTab, 0)}},
        {"performance page", {ClickMain(kTabs, 7)}},
        {"performance page, rapid trigger", {ClickMain(PerfPageId::kRapidTriggerSwitch)}},
        {"performance page, separate distances", {ClickMain(PerfPageId::kSeparateSwitch)}},
        {"performance page, continuous", {ClickMain(PerfPageId::kContinuousSwitch)}},
        {"performance page, dead zones", {ClickMain(PerfPageId::kDeadZoneSwitch)}},
        {"performance page, travel display", {ClickMain(PerfPageId::kDebugSwitch)}},
        {"advanced-key page", {ClickMain(PerfPageId::kDebugSwitch), ClickMain(kTabs, 2)}},
        {"advanced-key page, FN layer", {ClickMain(AdvKeyPageId::kLayers, 1)}},
        // A rapid-snap key of A and Q made as the user makes it (its type button, the two keys,
        // the editor's next and save): the list shows it.
        {"advanced-key page, list with a key",
         {ClickMain(AdvKeyPageId::kLayers, 0), ClickMain(kRapidSnapButton),
          ClickMain(AdvKeyPageId::kKeyboard, 4), ClickMain(AdvKeyPageId::kKeyboard, 20),
          ClickIn("CustomKeyDKSDlg", AdvKeyEditorId::kNext),
          ClickIn("CustomKeyDKSDlg", AdvKeyEditorId::kSave)}},
        {"macro page", {ClickMain(AdvKeyPageId::kLayers, 0), ClickMain(kTabs, 3)}},
        {"macro page, second macro", {ClickMain(MacroPageId::kMacroList, 1)}},
        {"macro page, mouse event", {ClickMain(MacroPageId::kMouseEventRadio)}},
        {"macro page, text event", {ClickMain(MacroPageId::kTextEventRadio)}},
        {"macro page, fixed delay", {ClickMain(MacroPageId::kDelayFixed)}},
        {"lighting page", {ClickMain(MacroPageId::kKeyEventRadio), ClickMain(kTabs, 4)}},
        {"lighting page, music", {ClickMain(LightPageId::kModeList, 0)}},
        {"lighting page, per-key colours", {ClickMain(LightPageId::kModeList, 1)}},
        {"lighting page, mode 2", {ClickMain(LightPageId::kModeList, 2)}},
        {"lighting page, mode 7", {ClickMain(LightPageId::kModeList, 7)}},
        {"lighting page, last mode", {ClickMain(LightPageId::kModeList, 19)}},
        {"settings page", {ClickMain(kTabs, 6)}},
    };
}

class WindowLayoutProcessTest : public ::testing::TestWithParam<Screen>,
                                protected apptest::ProgramProcessFixture {
protected:
    void SetUp() override { ASSERT_TRUE(MakeFolder()); }
    void TearDown() override { EndAll(); }

    bool Send(const std::string& command)
    {
        return os::SendInstanceCommand(apptest::kProgramDeviceName, command);
    }

    // The layout once it no longer changes (what a click started, on the worker too, is done).
    std::optional<Layout> SettledLayout()
    {
        std::string before;
        for (int i = 0; i < 40; ++i) {
            std::this_thread::sleep_for(i == 0 ? 50ms : 100ms);
            if (!Send("layout")) return std::nullopt;
            const std::optional<std::string> line =
                program_->WaitForLine("layout ", apptest::kProgramTimeout);
            if (!line) return std::nullopt;
            if (*line == before) return ParseLayout(*line);
            before = *line;
        }
        return std::nullopt;
    }
};

TEST_P(WindowLayoutProcessTest, EveryControlLiesOnTheScreenWithRoomOfItsOwn)
{
    const Screen size = GetParam();
    ASSERT_TRUE(StartKeyboard());
    program_ = std::make_unique<apptest::ChildProgram>(
        TV_PROGRAM_PATH, std::vector<std::string>{},
        std::vector<std::string>{"TV_STARTUP_REPORT=1", "TV_TEST_ENTRY=1",
                                 "ASAN_OPTIONS=detect_leaks=0",
                                 "QT_QPA_PLATFORM=" + ScreenPlatform(size.width, size.height),
                                 "TOLVENIC_VIRTUAL_KEYBOARD_DIR=" + dir_});
    ASSERT_TRUE(apptest::WaitForProgramState(*program_, apptest::kStateLoaded));

    for (const Step& step : Steps()) {
        for (const std::string& command : step.commands) ASSERT_TRUE(Send(command)) << command;
        const std::optional<Layout> layout = SettledLayout();
        ASSERT_TRUE(layout) << step.name;
        std::string report;
        const std::vector<std::string> faults = Faults(*layout);
        for (const std::string& fault : faults) report += "  " + fault + "\n";
        EXPECT_TRUE(faults.empty())
            << size.width << "x" << size.height << ", " << step.name << ":\n"
            << report;
    }
    ASSERT_TRUE(Send("exit 610"));
    EXPECT_EQ(program_->WaitForExit(apptest::kProgramTimeout), 0);
}

INSTANTIATE_TEST_SUITE_P(ScreenSizes, WindowLayoutProcessTest,
                         ::testing::Values(Screen{1280, 720}, Screen{1366, 768}, Screen{1600, 970},
                                           Screen{1920, 1080}),
                         [](const auto& run) {
                             return std::to_string(run.param.width) + "x" +
                                    std::to_string(run.param.height);
                         });

}  // namespace
