// What the desktop is told of each kind of top-level window: a popup made with a parent belongs
// to the parent's top-level window (also when the parent is a child window, such as an editor
// inside the main window), as an owned dialog or, with the tool-window style, a tool window; a
// tool window without a parent still is one; and every window shows the program's name until it
// sets a title of its own, while the program keeps finding it by its name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "ControlHarness.h"
#include "platform/mui/MDialog.h"
#include "platform/mui/Manager.h"
#include "platform/mui/UiThread.h"
#include "platform/mui/WindowServices.h"
#include "support/CommandOutput.h"

namespace {

enum class Parent { kNone, kMain, kEditor };

struct Case {
    const wchar_t* name;
    Parent parent;
    unsigned exStyle;
    Qt::WindowType type;
    bool owned;  // by the main window
};

const Case kCases[] = {
    {L"KeyTestDlg", Parent::kMain, 0, Qt::Dialog, true},
    {L"CustomKeyDKSTipsDlg", Parent::kEditor, 0, Qt::Dialog, true},
    {L"CustomKeyStrokeDlg", Parent::kEditor, 0, Qt::Dialog, true},
    {L"MessageBox", Parent::kMain, WS_EX_TOOLWINDOW, Qt::Tool, true},
    {L"Menu Window", Parent::kEditor, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, Qt::Tool, true},
    {L"UpdateTipDlg", Parent::kNone, WS_EX_TOOLWINDOW, Qt::Tool, false},
    {L"Alone", Parent::kNone, 0, Qt::Window, false},
};

class WindowOwnershipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        MUI::EnsureApplication();
        MUI::Manager::SetDeviceName(L"Tolvenic");
    }
    void TearDown() override
    {
        MUI::Manager::SetDeviceName(L"");
        muitest::Pump();
    }
};

TEST_F(WindowOwnershipTest, PopupsBelongToTheTopLevelWindowOfTheirParent)
{
    MUI::MDialog main, editor;
    const HWND mainHwnd =
        main.Create(nullptr, L"Tolvenic", WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 800, 600});
    const HWND editorHwnd = editor.Create(mainHwnd, L"CustomKeyDKSDlg", WS_CHILD | WS_VISIBLE, 0,
                                          RECT{10, 300, 700, 590});
    main.ShowWindow(SW_SHOW);
    editor.ShowWindow(SW_SHOW);
    muitest::Pump();
    for (const Case& c : kCases) {
        const std::string what = QString::fromWCharArray(c.name).toStdString();
        const HWND parent = c.parent == Parent::kMain     ? mainHwnd
                            : c.parent == Parent::kEditor ? editorHwnd
                                                          : nullptr;
        auto popup = std::make_unique<MUI::MDialog>();
        ASSERT_NE(popup->Create(parent, c.name, WS_POPUP, c.exStyle, RECT{100, 100, 300, 200}),
                  nullptr)
            << what;
        popup->ShowWindow(SW_SHOW);
        muitest::Pump();
        QWidget* widget = popup->GetWidget();
        ASSERT_TRUE(widget != nullptr && widget->isWindow() && widget->windowHandle()) << what;
        EXPECT_EQ(widget->windowType(), c.type) << what;
        EXPECT_TRUE(widget->windowFlags().testFlag(Qt::FramelessWindowHint)) << what;
        EXPECT_EQ(widget->windowFlags().testFlag(Qt::WindowStaysOnTopHint),
                  (c.exStyle & WS_EX_TOPMOST) != 0)
            << what;
        EXPECT_EQ(widget->windowHandle()->transientParent(),
                  c.owned ? main.GetWidget()->windowHandle() : nullptr)
            << what;

        // The program's name is shown; a title of the window's own replaces it, and the window
        // is still found by its name.
        EXPECT_EQ(widget->windowTitle(), QStringLiteral("Tolvenic")) << what;
        popup->SetWindowTitle(L"Shown title");
        ASSERT_TRUE(muitest::PumpUntil([&] { return widget->windowTitle() == "Shown title"; }))
            << what;
        EXPECT_EQ(popup->GetWindowTitle(), L"Shown title");
        EXPECT_EQ(popup->GetWindowName(), c.name);
        EXPECT_EQ(MUI::FindWindow(L"MWindow", c.name), popup->GetHWND()) << what;
        EXPECT_EQ(MUI::FindWindow(L"MWindow", L"Shown title"), nullptr) << what;
        popup->DestroyWindow();
    }
}

// The X11 properties that window managers and taskbars read. The test runs itself again on a
// virtual X server (xvfb-run), where the windows are made and read back with xprop; skipped
// without those tools.
TEST_F(WindowOwnershipTest, TheXServerIsToldOwnersKindsAndTaskbarPlaces)
{
    if (QGuiApplication::platformName() != "xcb") {
        if (std::system("command -v xvfb-run >/dev/null && command -v xprop >/dev/null") != 0)
            GTEST_SKIP() << "no xvfb-run or xprop";
        const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
        const int status = std::system(
            // A display number of its own to begin the search for a free one with: test
            // programs run side by side.
            ("xvfb-run -a -n " + std::to_string(100 + getpid() % 5000) +
             " env TV_TEST_QT_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 '" + self +
             "' --gtest_filter=WindowOwnershipTest.TheXServerIsToldOwnersKindsAndTaskbarPlaces")
                .c_str());
        EXPECT_EQ(status, 0);
        return;
    }
    MUI::MDialog main;
    const HWND mainHwnd =
        main.Create(nullptr, L"Tolvenic", WS_POPUP | WS_VISIBLE, 0, RECT{0, 0, 800, 600});
    main.ShowWindow(SW_SHOW);
    muitest::Pump();
    const auto properties = [](MUI::MWindow& window) {
        const std::string command =
            "xprop -id " + std::to_string(window.GetWidget()->winId()) +
            " WM_TRANSIENT_FOR _NET_WM_WINDOW_TYPE _NET_WM_STATE _NET_WM_NAME";
        return testsupport::CommandOutput(command);
    };
    char mainId[32];
    std::snprintf(mainId, sizeof mainId, "0x%llx",
                  static_cast<unsigned long long>(main.GetWidget()->winId()));
    for (const Case& c : kCases) {
        const std::string what = QString::fromWCharArray(c.name).toStdString();
        MUI::MDialog popup;
        ASSERT_NE(popup.Create(c.parent == Parent::kNone ? nullptr : mainHwnd, c.name, WS_POPUP,
                               c.exStyle, RECT{100, 100, 300, 200}),
                  nullptr);
        popup.SetWindowTitle(L"Shown title");
        popup.ShowWindow(SW_SHOW);
        muitest::Pump();
        const std::string props = properties(popup);
        const bool transient = props.find(std::string("WM_TRANSIENT_FOR(WINDOW): window id # ") +
                                          mainId) != std::string::npos;
        EXPECT_EQ(transient, c.owned) << what << "\n" << props;
        const std::string type = c.type == Qt::Tool     ? "_NET_WM_WINDOW_TYPE_UTILITY"
                                 : c.type == Qt::Dialog ? "_NET_WM_WINDOW_TYPE_DIALOG"
                                                        : "_NET_WM_WINDOW_TYPE_NORMAL";
        // The first type named is the one meant (Qt names a KDE one of its own before it).
        const std::string key = "_NET_WM_WINDOW_TYPE(ATOM) = ";
        const size_t at = props.find(key);
        std::string types;
        if (at != std::string::npos)
            types = props.substr(at + key.size(), props.find('\n', at) - at - key.size());
        const std::string kde = "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE, ";
        if (types.rfind(kde, 0) == 0) types.erase(0, kde.size());
        EXPECT_EQ(types.rfind(type, 0), 0u) << what << "\n" << props;
        // Owned windows are left out of taskbars for being owned; tool windows are marked too.
        EXPECT_EQ(props.find("_NET_WM_STATE_SKIP_TASKBAR") != std::string::npos, c.type == Qt::Tool)
            << what << "\n"
            << props;
        EXPECT_NE(props.find("_NET_WM_NAME(UTF8_STRING) = \"Shown title\""), std::string::npos)
            << what << "\n"
            << props;
        popup.DestroyWindow();
    }
}

}  // namespace
