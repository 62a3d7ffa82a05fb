// The advanced-key editor: creation, the two steps, message dispatch and the key-function
// picks and drops.
#include "keys/CustomKeyDKSDlg.h"

#include <cstdio>

#include "device/KeyNameTable.h"
#include "keys/AdvKeyEditorIds.h"
#include "keys/AdvKeyEditorMessages.h"
#include "keys/CustomKeyDKSTipsDlg.h"
#include "keys/CustomKeyStrokeDlg.h"
#include "keys/KeyPalette.h"
#include "platform/mui/CRoundArea.h"
#include "platform/mui/CSwitchButton.h"
#include "platform/mui/KeyDKSCtrl.h"
#include "platform/mui/KeyFuncControl2.h"
#include "platform/mui/KeyMTCtrl.h"
#include "platform/mui/KeySOCDCtrl.h"
#include "platform/mui/KeyTypeTab.h"
#include "platform/mui/KeyValueList2.h"
#include "platform/mui/MButton.h"
#include "platform/mui/MSlider.h"
#include "platform/mui/MText.h"
#include "platform/mui/PaletteDrag.h"
#include "platform/mui/PopupPlacement.h"
#include "platform/mui/ScreenMetrics.h"
#include "platform/mui/WindowServices.h"

namespace {

using namespace AdvKeyEditorId;

constexpr unsigned kEditorStyle = 0x56000000;
constexpr int kCornerEllipse = 20;
// The stroke picker's size.
constexpr int kStrokePickerWidth = 360;
constexpr int kStrokePickerHeight = 300;
constexpr MUI::ARGB kEditorBackground = 0xFFF7F7F7;
constexpr MUI::ARGB kEditorBorder = 0xFFDCDCDC;
constexpr int kMissingKeysText = 1099;
constexpr int kMissingKeysCaption = 1100;

// Kinds of the binding cells.
constexpr int kKindKey = 2;
constexpr int kKindMacro = 3;
constexpr int kKindConsumer = 6;
constexpr int kKindFunction = 12;

// Any tab not listed here, PALETTE_KEYS included, gives 0; OnKeyValuePick then clears the cell
// instead of binding the tile.
int KindOfTab(int tab)
{
    switch (tab) {
        case PALETTE_MEDIA:
            return kKindConsumer;
        case PALETTE_EXTRA_KEYS:
            return kKindKey;
        case PALETTE_FUNCTIONS:
        case PALETTE_LIGHTING:
            return kKindFunction;
        case PALETTE_MACROS:
            return kKindMacro;
        default:
            return 0;
    }
}

std::wstring KeyCaption(int usage) { return KeyNameTable::GetInstance().KeyUsageToName(usage); }

}  // namespace

CustomKeyDKSDlg::CustomKeyDKSDlg(AdvKeyEditorServices services) : services_(std::move(services)) {}

CustomKeyDKSDlg::~CustomKeyDKSDlg() { DestroyWindow(); }

// Only stores the values; InitUI and LoadValues read them when the pages are built, so they must
// be set before those run.
void CustomKeyDKSDlg::SetKeyInfo(int type, int profile, uint32_t keyValue, int macroId, int newFlag)
{
    type_ = type;
    profile_ = profile;
    keyValue_ = keyValue;
    macroId_ = macroId;
    newFlag_ = newFlag;
}

void CustomKeyDKSDlg::SetModelId(int modelId) { modelId_ = modelId; }

// owner_ is set before creation so PostToOwner can reach the owner from the first message on.
HWND CustomKeyDKSDlg::Create(HWND owner, const RECT& rect)
{
    owner_ = owner;
    rect_ = rect;
    const HWND window = MDialog::Create(owner, L"CustomKeyDKSDlg", kEditorStyle, 0, rect);
    if (window == nullptr) return nullptr;
    // A rounded region of the window's size, starting 2 pixels in at the top and left, with
    // kCornerEllipse corner ellipses.
    SetWindowRgn(RECT{2, 2, rect.right - rect.left, rect.bottom - rect.top}, kCornerEllipse,
                 kCornerEllipse);
    ShowWindow(SW_SHOW);
    return window;
}

int CustomKeyDKSDlg::OnInitDialog()
{
    MDialog::OnInitDialog();
    EnableWindowDrag(false);
    // The light panel colour of the window's other popups, under which the editor's grey
    // texts read.
    SetBackColor(kEditorBackground, kEditorBorder);
    LoadValues();
    return 1;
}

void CustomKeyDKSDlg::InitUI(const RECT& client)
{
    // The separator, Cancel and tips controls are built only on the first pass. A later call with
    // headerBuilt_ already 1 skips them, and the separator is reused if it already exists.
    if (headerBuilt_ == 0) {
        auto* line = GetControl(kSeparator) != nullptr
                         ? GetControlAs<MUI::CRoundArea>(kSeparator)
                         : dynamic_cast<MUI::CRoundArea*>(CreateArea(
                               L"CRoundArea", kSeparator, RECT{0, 60, client.right - 10, 62}));
        line->SetColor(0xff3e3e3e);
        line->SetVisible(false);
        auto* cancel = dynamic_cast<MUI::MButton*>(CreateControl(
            L"MButton", kCancel,
            RECT{client.left + 40, client.bottom - 40, client.left + 140, client.bottom - 17},
            services_.text(44)));
        cancel->SetImage(L"icon_btn_resetkey.png", 4);
        cancel->SetAlignment(MUI::kAlignCenter);
        cancel->SetTooltip(services_.text(42));
        cancel->SetTextColor(0xff000000);
        cancel->SetFont(L"SourceHanSansCN-Regular", 15, MUI::kFontRegular);
        auto* tips = dynamic_cast<MUI::MButton*>(CreateControl(
            L"MButton", kTips, RECT{client.right - 45, 8, client.right - 15, 38}, L"?"));
        tips->SetImage(L"btn_apply.png", 4);
        tips->SetAlignment(MUI::kAlignCenter);
        tips->SetFont(L"SourceHanSansCN-Bold", 15, MUI::kFontBold);
    }
    // The key-selection step builds only its header and returns; the value page waits until
    // CheckKeys clears newFlag_.
    if (newFlag_ == 1) {
        CreateHeader(client);
        headerBuilt_ = 1;
        return;
    }
    // This relies on every header control id lying numerically between kHeaderTitle and kNext; ids
    // with no control are skipped.
    for (unsigned id = kHeaderTitle; id <= kNext; ++id) {
        if (MUI::MControl* control = GetControl(id)) control->SetVisible(false);
    }
    StepButton(kSave, 39, client);
    switch (type_) {
        case kTypeRs:
            CreateRsPage(client);
            break;
        case kTypeSocd:
            CreateSocdPage(client);
            break;
        case kTypeOks:
            CreateOksPage(client);
            break;
        default:
            CreateDksPage(client);
            break;
    }
    // Types from kTypeRs upward are pairs, as CheckKeys' two-half test shows, so only they name
    // two keys.
    if (type_ >= kTypeRs) ShowKeyPairNames();
    LoadValues();
    for (MUI::MControl* control : GetControls()) control->UpdateControl();
}

void CustomKeyDKSDlg::UISize(const RECT&) {}

// keyValue_ is stored even before the header exists. The packed value is split so the low half
// fills the first cell and the high half the second: 0x00040005 gives usage 5 then usage 4.
void CustomKeyDKSDlg::SetTargetKey(uint32_t value)
{
    keyValue_ = value;
    auto* keys = GetControlAs<MUI::KeySOCDCtrl>(kHeaderKeys);
    if (headerBuilt_ == 0 || keys == nullptr) return;
    const int a = static_cast<int>(value & 0xFFFF);
    const int b = static_cast<int>(value >> 16);
    keys->SetItem(0, a > 0 ? KeyCaption(a) : L"", a, 0);
    // A one-key type shows one cell: the second one is not touched.
    if (type_ >= kTypeRs) keys->SetItem(1, b > 0 ? KeyCaption(b) : L"", b, 0);
}

void CustomKeyDKSDlg::CheckKeys()
{
    // One-key types need any non-zero value; pairs need both halves. For a pair, 0x00000005 fails
    // because its high half is 0.
    const bool valid =
        type_ <= kTypeTgl ? keyValue_ > 0 : (keyValue_ & 0xFFFF) != 0 && (keyValue_ >> 16) != 0;
    if (!valid) {
        services_.messageBox(GetHWND(), services_.text(kMissingKeysText),
                             services_.text(kMissingKeysCaption));
        return;
    }
    // Clearing newFlag_ before InitUI makes it build the value page rather than the header again.
    newFlag_ = 0;
    InitUI(GetClientRect());
    PostToOwner(WM_ADVKEY_CLOSED);
}

void CustomKeyDKSDlg::PostToOwner(UINT message, LPARAM lParam)
{
    if (owner_ != nullptr) MUI::PostMessage(owner_, message, 0, lParam);
}

void CustomKeyDKSDlg::Cancel()
{
    // WM_CLOSE and the Cancel button both end here; the flag makes the owner get only one
    // WM_ADVKEY_CANCELLED.
    if (closing_) return;
    closing_ = true;
    PostToOwner(WM_ADVKEY_CANCELLED);
    // The window is only hidden; destroying it is left to the owner.
    ShowWindow(SW_HIDE);
}

LRESULT CustomKeyDKSDlg::OnWindowMessage(UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
        case WM_CLOSE:
            // Closed from outside (the program's popups closing): the owner is told, and it
            // destroys the editor when it handles that.
            Cancel();
            return 0;
        case MUI::kDragMoveMessage:
            // Moves the hover highlight to the cell under the pointer while a palette item is
            // dragged.
            DragOver(lParam);
            return 1;
        case MUI::kDropMessage:
            // The cell under the point where the drag was let go takes the key function.
            DragOver(lParam);
            DropKeyFunc();
            return 1;
        default:
            return MDialog::OnWindowMessage(message, wParam, lParam);
    }
}

LRESULT CustomKeyDKSDlg::OnNcActivate(bool active) { return MDialog::OnNcActivate(active); }

int CustomKeyDKSDlg::OnMessage(unsigned id, int code, LPARAM value)
{
    // These ids are handled on any notification code; every other id below reacts only to clicks.
    switch (id) {
        case kDks:
            if (code == MUI::kNotifyClick && value == MUI::KeyDKSCtrl::kClickPoint) {
                OpenStrokePicker();
            }
            return 1;
        case kHoldSlider:
            OnMtHoldSlider();
            return 1;
        case kSocdDistance:
        case kSocdActuation:
        case kSocdPress:
        case kSocdRelease:
        case kOksDistance:
        case kOksActuation:
        case kOksPress:
        case kOksRelease:
            UpdateSliderLabel(id, id == kSocdDistance    ? kSocdDistanceLabel
                                  : id == kSocdActuation ? kSocdActuationLabel
                                  : id == kSocdPress     ? kSocdPressLabel
                                  : id == kSocdRelease   ? kSocdReleaseLabel
                                  : id == kOksDistance   ? kOksDistanceLabel
                                  : id == kOksActuation  ? kOksActuationLabel
                                  : id == kOksPress      ? kOksPressLabel
                                                         : kOksReleaseLabel);
            return 1;
        case kRsDistance:
        case kRsActuation:
            // The RS sliders refresh their labels only while dragged or clicked, unlike the SOCD
            // and OKS sliders above.
            if (code == MUI::kNotifyDragging || code == MUI::kNotifyClick) {
                UpdateSliderLabel(id, id == kRsDistance ? kRsDistanceLabel : kRsActuationLabel);
            }
            return 1;
        default:
            break;
    }
    // A non-click notification for the remaining ids is reported as unhandled.
    if (code != MUI::kNotifyClick) return 0;
    switch (id) {
        case kNext:
            CheckKeys();
            return 1;
        case kCancel:
            Cancel();
            return 1;
        case kSave:
            SaveAdvKey();
            return 1;
        case kTips:
            ShowTips();
            return 1;
        case kHoldReset:
            SetSlider(kHoldSlider, 0, kHoldDefaultSteps);
            // Refreshes the millisecond label to match the restored slider.
            OnMtHoldSlider();
            return 1;
        case kTypeTab:
            // For the type tab, the notification's value is the index of the tab now chosen.
            FillKeyValueList(static_cast<int>(value));
            return 1;
        case kKeyFunctions:
            OnKeyFuncPick();
            return 1;
        case kKeyValues:
            OnKeyValuePick();
            return 1;
        case kSocdSplit:
            OnSocdSplitSwitch();
            return 1;
        default:
            return 1;
    }
}

void CustomKeyDKSDlg::OnKeyFuncPick()
{
    auto* functions = GetControlAs<MUI::KeyFuncControl2>(kKeyFunctions);
    int kind = 0, usage = 0, modifier = 0, extra = 0;
    std::wstring name;
    if (functions == nullptr || !functions->GetCurItemData(kind, usage, modifier, extra, name))
        return;
    // The disable entry has no key to send, so the picked cell keeps its value.
    if (usage == MUI::KeyFuncControl::kDisableUsage) return;  // no key to send
    if (type_ == kTypeDks) {
        if (auto* dks = GetControlAs<MUI::KeyDKSCtrl>(kDks)) {
            // Only the binding rows take a key; a travel point keeps its distance.
            if (dks->GetCurItem() >= 0 && dks->GetCurItem() < MUI::KeyDKSCtrl::kFirstPoint)
                dks->SetCurValue(name, usage, kKindKey);
        }
    } else if (type_ == kTypeMt || type_ == kTypeTgl) {
        // MT and TGL share the kMt control; other types take nothing from the key list.
        if (auto* mt = GetControlAs<MUI::KeyMTCtrl>(kMt)) mt->SetCurValue(name, usage, kKindKey);
    }
}

void CustomKeyDKSDlg::OnKeyValuePick()
{
    auto* values = GetControlAs<MUI::KeyValueList2>(kKeyValues);
    auto* tabs = GetControlAs<MUI::KeyTypeTab>(kTypeTab);
    if (values == nullptr || tabs == nullptr) return;
    int value = 0;
    std::wstring caption;
    if (!values->GetSelectKeyValue(value, caption)) return;
    const int kind = KindOfTab(tabs->GetCurTab());
    // A tile from a tab without a kind clears the cell: value 0 and an empty caption.
    if (kind == 0) {
        value = 0;
        caption.clear();
    }
    if (type_ == kTypeDks) {
        if (auto* dks = GetControlAs<MUI::KeyDKSCtrl>(kDks)) {
            if (dks->GetCurItem() >= 0 && dks->GetCurItem() < MUI::KeyDKSCtrl::kFirstPoint)
                dks->SetCurValue(caption, value, kind);
        }
    } else if (type_ == kTypeMt || type_ == kTypeTgl) {
        if (auto* mt = GetControlAs<MUI::KeyMTCtrl>(kMt)) mt->SetCurValue(caption, value, kind);
    }
}

void CustomKeyDKSDlg::DragOver(LPARAM point)
{
    // The point arrives packed in lParam in client coordinates. A DKS key drags over its DKS
    // control; every other type goes to the kMt control when one exists.
    const POINT at = MUI::UnpackClientPoint(point);
    if (type_ == kTypeDks) {
        if (auto* dks = GetControlAs<MUI::KeyDKSCtrl>(kDks)) dks->DragMove(at.x, at.y);
    } else if (auto* mt = GetControlAs<MUI::KeyMTCtrl>(kMt)) {
        mt->DragMove(at.x, at.y);
    }
}

void CustomKeyDKSDlg::DropKeyFunc()
{
    auto* tabs = GetControlAs<MUI::KeyTypeTab>(kTypeTab);
    if (tabs == nullptr) return;
    // The drop is routed by the visible tab; both pick handlers read the current selection of the
    // list that tab shows.
    if (tabs->GetCurTab() == PALETTE_KEYS) {
        OnKeyFuncPick();
    } else {
        OnKeyValuePick();
    }
}

void CustomKeyDKSDlg::FillKeyValueList(int tab)
{
    auto* functions = GetControlAs<MUI::KeyFuncControl2>(kKeyFunctions);
    auto* values = GetControlAs<MUI::KeyValueList2>(kKeyValues);
    if (functions == nullptr || values == nullptr) return;
    // The key tab shows the function list in place of the tile list, which is left unfilled.
    if (tab == PALETTE_KEYS) {
        functions->SetVisible(true);
        values->SetVisible(false);
        return;
    }
    functions->SetVisible(false);
    values->SetVisible(true);
    values->ClearAllItems();
    constexpr int kTile = 55;
    constexpr int kPitch = 80;
    const RECT area = values->GetRect();
    // At least one column even in a narrow list. A width of 410 gives 400 / 80 = 5 columns, so
    // tile 7 lands in column 2, row 1, at left 170, top 90.
    const int columns = std::max(1, (area.right - area.left - 10) / kPitch);
    int index = 0;
    // The base-layer text and the macros from services_ feed the tab's tiles, in the order
    // PaletteTiles returns them.
    for (const PaletteTile& tile :
         PaletteTiles(tab, services_.text(kBaseLayerText), services_.macros, services_.text)) {
        const int left = 10 + (index % columns) * kPitch;
        const int top = 10 + (index / columns) * kPitch;
        values->AddKeyInfo(tile.code, tile.caption, L"",
                           RECT{left, top, left + kTile, top + kTile});
        ++index;
    }
    values->SetSelectKeyValue(-1);
}

void CustomKeyDKSDlg::OnSocdSplitSwitch()
{
    auto* split = GetControlAs<MUI::CSwitchButton>(kSocdSplit);
    // A missing switch counts as off: the single distance slider shows, and the separate press and
    // release sliders stay hidden.
    const bool on = split != nullptr && split->GetCheck();
    for (unsigned id : {kSocdDistance, kSocdDistanceLabel}) {
        if (MUI::MControl* control = GetControl(id)) control->SetVisible(!on);
    }
    for (unsigned id : {kSocdPressText, kSocdPress, kSocdPressLabel, kSocdReleaseText, kSocdRelease,
                        kSocdReleaseLabel}) {
        if (MUI::MControl* control = GetControl(id)) control->SetVisible(on);
    }
}

void CustomKeyDKSDlg::OnMtHoldSlider()
{
    auto* label = GetControlAs<MUI::MText>(kHoldLabel);
    if (label == nullptr) return;
    char text[32];
    // The label shows the slider position times kHoldStepMs; the ASCII text is widened byte by
    // byte on the next line.
    std::snprintf(text, sizeof text, "%dms", SliderPos(kHoldSlider) * kHoldStepMs);
    label->SetTitle(std::wstring(text, text + std::char_traits<char>::length(text)));
}

void CustomKeyDKSDlg::ShowTips()
{
    // A modal tips window for the editor's current type.
    CustomKeyDKSTipsDlg tips(type_, services_.text);
    tips.CreatePopup(GetHWND());
    tips.ShowModal(SW_SHOW);
}

void CustomKeyDKSDlg::OpenStrokePicker()
{
    auto* dks = GetControlAs<MUI::KeyDKSCtrl>(kDks);
    if (dks == nullptr) return;
    const int cell = dks->GetCurItem();
    MUI::KeyCell point;
    // Only a travel-point cell opens the picker; a binding row or a failed read leaves it closed.
    if (cell < MUI::KeyDKSCtrl::kFirstPoint || !dks->GetItem(cell, point)) return;
    POINT at = dks->GetItemPoint(cell);
    // Placement works in screen coordinates, so the cell's point is converted from client
    // coordinates.
    MUI::ClientToScreen(GetHWND(), &at);
    CustomKeyStrokeDlg picker(point.value, services_.text);
    // Above the cell's point, or below it where the screen ends first.
    const RECT anchor{at.x, at.y, at.x, at.y};
    RECT area{};
    // The work area of the screen that holds the point bounds where PlacePopup may put the picker.
    MUI::GetWorkAreaOf(anchor, area);
    picker.CreatePopup(GetHWND(),
                       MUI::PlacePopup(anchor, SIZE{kStrokePickerWidth, kStrokePickerHeight}, area,
                                       MUI::PopupSide::kAbove));
    // Only a result of 1 stores the picked value; any other close leaves the cell as it was.
    if (picker.ShowModal(SW_SHOW) == 1) dks->SetItemValue(cell, picker.Value());
}
