/*
 * Shows the explanation of one advanced-key type in a modal popup. The constructor keeps the type
 * and a function that maps text numbers to language strings. CreatePopup makes and centres the
 * window, then OnInitDialog and InitUI fill it from Title and Body. Both read row type_ - 1 of
 * kTexts, so only types from kTypeDks to kTypeTgl get text. The single button, Return and Escape
 * all end the dialog through DoOK.
 */
#include "keys/CustomKeyDKSTipsDlg.h"

#include "device/VirtualKeys.h"
#include "keys/AdvKeyEditorIds.h"
#include "platform/mui/CRoundArea.h"
#include "platform/mui/MButton.h"
#include "platform/mui/MText.h"

namespace {

using namespace AdvKeyEditorId;

constexpr unsigned kPopupStyle = 0x96000000;
constexpr int kWidth = 500;
constexpr int kHeight = 400;

// Title and paragraph numbers of DKS, MT and TGL.
constexpr int kTexts[3][4] = {{720, 723, 724, 725}, {721, 726, 727, 728}, {722, 729, 730, 731}};

}  // namespace

CustomKeyDKSTipsDlg::CustomKeyDKSTipsDlg(int type, std::function<std::wstring(int)> text)
    : type_(type), text_(std::move(text))
{
}

HWND CustomKeyDKSTipsDlg::CreatePopup(HWND parent)
{
    const HWND window =
        Create(parent, L"CustomKeyDKSTipsDlg", kPopupStyle, 0, RECT{0, 0, kWidth, kHeight});
    // Centring needs the window that Create has just made, so it comes second.
    CenterWindow(parent);
    return window;
}

int CustomKeyDKSTipsDlg::OnInitDialog()
{
    MDialog::OnInitDialog();
    EnableWindowDrag(false);
    SetBackColor(0xF7F7F7, 0x646464);
    SetWindowPos(nullptr, 0, 0, 0, 0, 0x43);
    // When the type has no text, the window title is left as it is.
    if (const std::wstring title = Title(); !title.empty()) SetWindowTitle(title);
    return 1;
}

std::wstring CustomKeyDKSTipsDlg::Title() const
{
    return type_ >= kTypeDks && type_ <= kTypeTgl ? text_(kTexts[type_ - 1][0]) : L"";
}

std::wstring CustomKeyDKSTipsDlg::Body() const
{
    if (type_ < kTypeDks || type_ > kTypeTgl) return L"";
    const int* texts = kTexts[type_ - 1];
    // The three paragraphs are joined by line breaks with a blank line between each, and each
    // break is followed by a space.
    return text_(texts[1]) + L" \n\n " + text_(texts[2]) + L"\n\n " + text_(texts[3]);
}

void CustomKeyDKSTipsDlg::InitUI(const RECT& client)
{
    const int w = client.right;
    const int h = client.bottom;
    auto* title = dynamic_cast<MUI::MText*>(
        CreateArea(L"MText", kPopupTitle, RECT{20, 15, w - 20, 45}, Title()));
    title->SetAlignment(MUI::kAlignCenter);
    title->SetFont(L"SourceHanSansCN-Bold", 18, MUI::kFontBold);
    // Two 2-pixel rules frame the body: one under the title at y 60, and one above the button at
    // 60 from the bottom.
    for (const auto& [id, top] : {std::pair{31u, 60}, std::pair{32u, h - 60}}) {
        auto* line = dynamic_cast<MUI::CRoundArea*>(
            CreateArea(L"CRoundArea", id, RECT{20, top, w - 20, top + 2}));
        line->SetColor(0xff969696);
    }
    auto* body =
        dynamic_cast<MUI::MText*>(CreateArea(L"MText", 33, RECT{20, 80, w - 20, h - 60}, Body()));
    body->SetMultiLine(true);
    body->SetVAlignment(MUI::kVAlignTop);
    body->SetFont(L"SourceHanSansCN-Regular", 14, MUI::kFontRegular);
    body->SetTextColor(0xff585858);
    // The 100 x 30 button is centred horizontally; for a 500 x 400 client it covers {200, 350,
    // 300, 380}.
    auto* button = dynamic_cast<MUI::MButton*>(CreateControl(
        L"MButton", kTipsButton, RECT{w / 2 - 50, h - 50, w / 2 + 50, h - 20}, text_(20)));
    button->SetImage(L"btn_apply.png", 4);
    button->SetAlignment(MUI::kAlignCenter);
}

// The layout is fixed in InitUI, so resizing moves nothing.
void CustomKeyDKSTipsDlg::UISize(const RECT&) {}

int CustomKeyDKSTipsDlg::OnMessage(unsigned id, int code, LPARAM)
{
    if (id == kTipsButton && code == MUI::kNotifyClick) DoOK();
    return 1;
}

int CustomKeyDKSTipsDlg::OnKeyDown(WPARAM key, LPARAM)
{
    // Its one button answers Return (and Enter); Escape closes it the same way.
    if (key != static_cast<WPARAM>(vk::kReturn) && key != static_cast<WPARAM>(vk::kEscape))
        return 0;
    DoOK();
    return 1;
}
