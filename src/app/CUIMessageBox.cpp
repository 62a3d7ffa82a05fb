/*
 * Builds and runs the program's modal message box. ShowMessageBox either returns a scripted answer
 * from os::TestMessageAnswer or creates a CUIMessageBox over the parent and runs its modal loop.
 * InitUI lays out the caption, the message and the buttons that the style asks for. OnMessage and
 * OnKeyDown end that loop through DoOK and DoCancel. ShowMessageBox turns any result of ShowModal
 * other than Yes into No.
 */
#include "app/CUIMessageBox.h"

#include <memory>
#include <optional>
#include <utility>

#include "app/Language.h"
#include "device/VirtualKeys.h"
#include "platform/mui/MControl.h"
#include "platform/mui/WindowMessages.h"
#include "platform/os/TestAnswers.h"

namespace {

constexpr MUI::ARGB kWhite = 0xFFFFFFFF;
constexpr int kWidth = 500;
constexpr int kHeight = 266;
constexpr unsigned kPopupStyle = 0x96000000;  // popup, visible, clipping siblings and children
constexpr unsigned kToolWindow = 0x80;        // no taskbar button

// A null control is ignored, so a failed CreateControl costs only that control. The caption gets
// one centred line; the message text is also centred vertically and may wrap over several lines.
void StyleText(MUI::MControl* control, std::wstring_view title, bool message)
{
    if (control == nullptr) {
        return;
    }
    control->SetTitle(title);
    control->SetTextSize(16);
    control->SetAlignment(MUI::kAlignCenter);
    control->SetTextColor(kWhite);
    if (message) {
        control->SetVAlignment(MUI::kVAlignCenter);
        control->SetMultiLine(true);
    }
}

// textId is a language string id read through GetLanString; every button shares button.png, white
// text and size 14.
void StyleButton(MUI::MControl* button, int textId)
{
    if (button == nullptr) {
        return;
    }
    button->SetTitle(GetLanString(textId));
    button->SetImage(L"button.png");
    button->SetTextSize(14);
    button->SetTextColor(kWhite);
}

}  // namespace

CUIMessageBox::CUIMessageBox() = default;

CUIMessageBox::CUIMessageBox(std::wstring caption, std::wstring message, int style)
    : caption_(std::move(caption)), message_(std::move(message)), style_(style)
{
}

CUIMessageBox::~CUIMessageBox() { DestroyWindow(); }

int CUIMessageBox::OnInitDialog()
{
    MDialog::OnInitDialog();
    // HWND_TOP with SWP_NOMOVE and SWP_NOSIZE only raises the box in the z-order and keeps its
    // place and size.
    SetWindowPos(HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetBackColor(0xEBEBEB, 0x969696);
    // An empty caption leaves the window title as Create set it.
    if (!caption_.empty()) {
        SetWindowTitle(caption_);
    }
    return 0;
}

void CUIMessageBox::InitUI(const RECT& client)
{
    SetLayered(true);
    // w and h take right and bottom as the width and height, which holds for a client rectangle
    // whose left and top are 0. For a 500 x 266 client, middle is 250 and centre is 133, so the
    // message spans y 103..163 and the buttons y 216..252.
    const int w = client.right;
    const int h = client.bottom;
    const int middle = (client.right - client.left) / 2;
    const int centre = (client.bottom - client.top) / 2;
    StyleText(CreateControl(L"MText", kMessageBoxCaptionId, RECT{20, 15, w - 20, 40}), caption_,
              false);
    StyleText(
        CreateControl(L"MText", kMessageBoxTextId, RECT{20, centre - 30, w - 20, centre + 30}),
        message_, true);
    // One button spans x 100..400. Two buttons span x 130..230 and 270..370, which leaves a
    // 40-pixel gap around the middle. Any other style gets no button and can only be ended by a
    // key or a close.
    if (style_ == kMessageBoxOneButton) {
        StyleButton(
            CreateControl(L"MButton", kMessageBoxFirstButtonId, RECT{100, h - 50, w - 100, h - 14}),
            20);
    } else if (style_ == kMessageBoxTwoButtons) {
        StyleButton(CreateControl(L"MButton", kMessageBoxFirstButtonId,
                                  RECT{middle - 120, h - 50, middle - 20, h - 14}),
                    23);
        StyleButton(CreateControl(L"MButton", kMessageBoxSecondButtonId,
                                  RECT{middle + 20, h - 50, middle + 120, h - 14}),
                    25);
    }
}

void CUIMessageBox::UISize(const RECT&) {}

int CUIMessageBox::OnMessage(unsigned id, int code, LPARAM)
{
    // Only click notifications are handled; every other code returns 0, so the dialog's default
    // handling still applies.
    if (code != MUI::kNotifyClick) {
        return 0;
    }
    if (id == kMessageBoxFirstButtonId) {
        DoOK();
        return 1;
    }
    if (id == kMessageBoxSecondButtonId) {
        DoCancel();
        return 1;
    }
    return 0;
}

int CUIMessageBox::OnKeyDown(WPARAM key, LPARAM)
{
    // Escape is the safe answer (No, or closing a notice); Return (and Enter) answers a box
    // with one button.
    if (key == static_cast<WPARAM>(vk::kEscape)) {
        DoCancel();
        return 1;
    }
    if (key == static_cast<WPARAM>(vk::kReturn) && style_ == kMessageBoxOneButton) {
        DoOK();
        return 1;
    }
    return 0;
}

int CUIMessageBox::OnDestroy() { return 0; }

int ShowMessageBox(HWND parent, const wchar_t* message, const wchar_t* caption, int style)
{
    // A null message or caption is matched and shown as an empty string. A scripted answer other
    // than Yes counts as No, the same as an answer on screen.
    if (const std::optional<int> answer =
            os::TestMessageAnswer(message ? message : L"", caption ? caption : L"")) {
        return *answer == kMessageBoxYes ? kMessageBoxYes : kMessageBoxNo;
    }
    // The unique_ptr destroys the box when ShowMessageBox returns, and the destructor's
    // DestroyWindow then removes the window.
    auto box =
        std::make_unique<CUIMessageBox>(caption ? caption : L"", message ? message : L"", style);
    // The background image and mode are set before Create.
    box->LoadBKImage(L"bk_prompt.png");
    box->SetBackMode(1, 30);
    // If the window cannot be created, the answer is No and nothing is shown.
    if (box->Create(parent, L"MessageBox", kPopupStyle, kToolWindow, RECT{0, 0, kWidth, kHeight}) ==
        nullptr) {
        return kMessageBoxNo;
    }
    box->CenterWindow();
    // Only the first button says yes: a box closed any other way (the window manager's close
    // gives 0) is a No.
    return box->ShowModal(SW_SHOWNORMAL) == kMessageBoxYes ? kMessageBoxYes : kMessageBoxNo;
}
