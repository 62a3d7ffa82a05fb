// A window's construction sequence, its layout calls on resizing, moving it by its body, the
// transient message, and its coming on screen whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QWidget>

#include "ControlHarness.h"
#include "platform/mui/MDialog.h"
#include "platform/mui/MTabLayout.h"
#include "platform/mui/ScreenMetrics.h"
#include "platform/mui/WindowServices.h"

namespace {

// Records the name of each hook called and each client rect handed to InitUI or UISize, so tests
// can check order and layouts.
class LayoutRecorder : public MUI::MDialog {
public:
    std::vector<std::string> calls;
    std::vector<RECT> layouts;

    int OnCreate() override
    {
        calls.push_back("OnCreate");
        return 0;
    }
    void InitUI(const RECT& client) override
    {
        calls.push_back("InitUI");
        layouts.push_back(client);
        // Control 35 is pinned 50 to 18 pixels from the right edge. UISize re-pins it, so at width
        // 1200 it sits at 1150 with width 32 and height 30.
        CreateControl(L"MButton", 35, RECT{client.right - 50, 10, client.right - 18, 40});
    }
    int OnInitDialog() override
    {
        calls.push_back("OnInitDialog");
        return MDialog::OnInitDialog();
    }
    void UISize(const RECT& client) override
    {
        calls.push_back("UISize");
        layouts.push_back(client);
        // Null-checked in case the control does not exist when UISize runs.
        if (MUI::MControl* close = GetControl(35))
            close->SetRect(client.right - 50, 10, client.right - 18, 40);
    }
    int OnLButtonDown(WPARAM, int, int) override
    {
        // The main window's way of moving itself: a caption press posted to itself.
        if (moveByCaption) PostMessage(WM_NCLBUTTONDOWN, HTCAPTION, 0);
        return 0;
    }
    bool moveByCaption = false;
};

class WindowLayoutTest : public ::testing::Test {
protected:
    // The application object must exist before any window is created.
    void SetUp() override { MUI::EnsureApplication(); }
    void TearDown() override
    {
        window.DestroyWindow();
        // Pumping after destruction lets deferred deletions finish before the next test.
        muitest::Pump();
    }
    // A press on the window body at `from` and a drag by `by`, in global coordinates.
    void DragBody(QPoint from, QPoint by)
    {
        QWidget* w = window.GetWidget();
        const QPoint global = w->mapToGlobal(from);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(from), QPointF(global), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &press);
        muitest::Pump();
        QMouseEvent move(QEvent::MouseMove, QPointF(from + by), QPointF(global + by), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(from + by), QPointF(global + by),
                            Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(w, &release);
        muitest::Pump();
    }
    LayoutRecorder window;
};

TEST_F(WindowLayoutTest, CreateBuildsThenInitialisesAndResizingLaysOutAgain)
{
    ASSERT_NE(window.Create(nullptr, L"Main", WS_POPUP, 0, RECT{0, 0, 1600, 970}), nullptr);
    // Create runs these three hooks in this order before it returns.
    EXPECT_EQ(window.calls, (std::vector<std::string>{"OnCreate", "InitUI", "OnInitDialog"}));
    EXPECT_EQ(window.layouts.back(), (RECT{0, 0, 1600, 970}));
    window.ShowWindow(SW_SHOW);
    muitest::Pump();
    // Showing at the created size lays nothing out again.
    EXPECT_EQ(window.calls.size(), 3u);

    window.MoveWindow(RECT{0, 0, 1200, 800});
    // The resize is laid out asynchronously, so the queue is pumped until UISize has run.
    ASSERT_TRUE(muitest::PumpUntil([&] { return window.calls.back() == "UISize"; }));
    EXPECT_EQ(window.layouts.back(), (RECT{0, 0, 1200, 800}));
    // One more pump so the control's new rect reaches its widget.
    muitest::Pump();
    EXPECT_EQ(window.GetControl(35)->Widget()->geometry(), QRect(1150, 10, 32, 30));
}

TEST_F(WindowLayoutTest, ContainerMovesKeepChildrenInWindowCoordinates)
{
    ASSERT_NE(window.Create(nullptr, L"Main", WS_POPUP, 0, RECT{0, 0, 800, 600}), nullptr);
    auto* page = dynamic_cast<MUI::MTabLayout*>(
        window.CreateControl(L"MTabLayout", 57, RECT{0, 120, 795, 600}));
    // The child's rect is in window coordinates (top 125). After the page moves to top 100, its
    // widget sits 125 - 100 = 25 below the page's top and keeps its 130 by 25 size.
    MUI::MControl* child = page->CreateControl(L"MText", 81, RECT{65, 125, 195, 150});
    muitest::Pump();
    page->SetRect(0, 100, 795, 600);
    muitest::Pump();
    EXPECT_EQ(child->Widget()->geometry(), QRect(65, 25, 130, 25));
}

TEST_F(WindowLayoutTest, BodyDragMovesTheWindowOnlyWhenEnabled)
{
    ASSERT_NE(window.Create(nullptr, L"WaitDlg", WS_POPUP, 0, RECT{100, 100, 202, 202}), nullptr);
    window.ShowWindow(SW_SHOW);
    muitest::Pump();
    // Without EnableWindowDrag, dragging the body leaves the window where it was.
    DragBody(QPoint(5, 5), QPoint(50, 20));
    EXPECT_EQ(window.GetWindowRect(), (RECT{100, 100, 202, 202}));
    window.EnableWindowDrag(true);
    DragBody(QPoint(5, 5), QPoint(50, 20));
    // The window moves by the drag: 100,100 plus 50,20 gives 150,120, with the size kept.
    EXPECT_EQ(window.GetWindowRect(), (RECT{150, 120, 252, 222}));
}

TEST_F(WindowLayoutTest, CaptionPressPostedByTheWindowMovesIt)
{
    ASSERT_NE(window.Create(nullptr, L"Main", WS_POPUP, 0, RECT{0, 0, 400, 300}), nullptr);
    window.moveByCaption = true;
    window.ShowWindow(SW_SHOW);
    muitest::Pump();
    // The caption press posted from OnLButtonDown turns the body drag into a move: -30,40 shifts
    // the window from 0,0 to -30,40.
    DragBody(QPoint(200, 200), QPoint(-30, 40));
    EXPECT_EQ(window.GetWindowRect(), (RECT{-30, 40, 370, 340}));
}

TEST_F(WindowLayoutTest, TransientMessageShowsAndGoesAway)
{
    ASSERT_NE(window.Create(nullptr, L"Main", WS_POPUP, 0, RECT{0, 0, 400, 300}), nullptr);
    // The text is readable at once and clears by itself later, which needs the event queue pumped.
    window.SetMessage(L"Saved", 30);
    EXPECT_EQ(window.GetMessageText(), L"Saved");
    ASSERT_TRUE(muitest::PumpUntil([&] { return window.GetMessageText().empty(); }));
}

}  // namespace

namespace {

// A window shown partly off the screen (a dialog centred on an owner dragged to the screen's
// corner) comes on screen whole, and so does a window of Qt's own.
TEST_F(WindowLayoutTest, AWindowShownPartlyOffTheScreenIsMovedOntoIt)
{
    RECT area{};
    ASSERT_TRUE(MUI::GetWorkArea(area));
    // A 200 by 200 rect overhanging the work area by 100 to the right and 150 below. The least
    // move puts its right and bottom edges on the area's.
    const RECT off{area.right - 100, area.bottom - 50, area.right + 100, area.bottom + 150};
    ASSERT_NE(window.Create(nullptr, L"MessageBox", WS_POPUP, 0, off), nullptr);
    window.ShowWindow(SW_SHOW);
    muitest::Pump();
    const RECT inside{area.right - 200, area.bottom - 200, area.right, area.bottom};
    EXPECT_EQ(window.GetWindowRect(), inside);
    EXPECT_EQ(window.GetWidget()->geometry(), QRect(inside.left, inside.top, 200, 200));

    // A plain Qt dialog placed 30 left of and 40 above the area must also end up inside it, with
    // its size unchanged.
    QWidget dialog(nullptr, Qt::Dialog);
    dialog.setGeometry(area.left - 30, area.top - 40, 120, 80);
    dialog.show();
    muitest::Pump();
    const QRect screen(area.left, area.top, RectWidth(area), RectHeight(area));
    EXPECT_TRUE(screen.contains(dialog.frameGeometry()))
        << dialog.frameGeometry().x() << "," << dialog.frameGeometry().y();
    EXPECT_EQ(dialog.size(), QSize(120, 80));
}

}  // namespace
