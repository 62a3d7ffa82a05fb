// The supported models, the model's layout file and its pictures.
#include <cstdio>
#include <cstring>
#include <string>

#include "app/AppConfig.h"
#include "app/DatabaseNotice.h"
#include "app/Environment.h"
#include "app/KeyboardDlg.h"
#include "app/Language.h"
#include "app/RegistrySettings.h"
#include "device/DeviceManager.h"
#include "platform/mui/KeyboardCtrl.h"
#include "platform/mui/MLevelCtrl.h"
#include "platform/mui/MPicture.h"
#include "platform/mui/MSlider.h"
#include "platform/mui/MText.h"
#include "platform/mui/SkinImages.h"
#include "platform/text/Utf8.h"
#include "storage/KBDataBase.h"

namespace {

// The id given to the one model registered here; a stored device type below 100 is replaced by it
// when the model is chosen at start.
constexpr int kFirstModelId = 101;
// Notices of the key views: a layout file or a picture that could not be loaded.
constexpr int kLayoutNotLoadedText = 830;
// Each notice is followed by a space and the name it concerns, so a layout key of qx71_max shows
// the layout notice and then qx71_max.xml.
constexpr int kPictureNotLoadedText = 831;
// Ids of the four key views: key assignment, advanced keys, lighting, performance.
constexpr unsigned kKeyViewIds[] = {KeyPageId::kKeyboard, AdvKeyPageId::kKeyboard,
                                    LightPageId::kKeyboard, PerfPageId::kKeyboard};
// The pictures under those views, each made before its view.
constexpr unsigned kKeyViewBackgroundIds[] = {
    KeyPageId::kKeyboardBackground, AdvKeyPageId::kKeyboardBackground, LightPageId::kKeyboardBack,
    PerfPageId::kKeyboardBackground};

}  // namespace

// Registers the single model and its USB interface, fills the model combo, hands the interface to
// the device manager, reads the software version and store link, and picks the stored model in the
// combo. Device notifications are registered only after all of that.
void KeyboardDlg::LoadDeviceModels()
{
    int selected = ReadDeviceType();
    // For example, a stored 0 becomes 101.
    if (selected < 100) {
        selected = kFirstModelId;
    }
    DeviceModel keyboard;
    keyboard.name = L"Morvessa Keyboard";
    keyboard.id = kFirstModelId;
    keyboard.layoutKey = L"qx71_max";

    DeviceModel interface;
    interface.name = keyboard.name;
    interface.connectionKind = 0;
    interface.vendorId = 0x3B6D;
    interface.productId = 0xFD70;
    interface.bus = L"USB";
    interface.interfacePattern = L"VID_3B6D&PID_FD70&MI_01";
    {
        // Both lists are replaced together under the model's lock, so any reader holding it sees
        // the model and its interface as a pair.
        std::lock_guard lock(model.mutex);
        model.models = {keyboard};
        model.interfaces = {interface};
    }
    if (ui.modelCombo != nullptr) {
        ui.modelCombo->DelAllItems();
        ui.modelCombo->AddItem(keyboard.name, keyboard.id);
    }
    // The manager gets the same vendor and product ids as the interface record, tied to the model
    // id.
    DeviceManager::GetInstance().AddSupportedDevice(interface.vendorId, interface.productId,
                                                    interface.name, kFirstModelId, 0);
    ReadSoftwareInfo(info.softwareVersion, info.storeLink);
    if (ui.modelCombo != nullptr) {
        ui.modelCombo->SelectData(selected);
        // The index is whatever row the combo is on after SelectData, read back rather than
        // assumed.
        connection.selectedModelIndex = ui.modelCombo->GetCurSel();
    }
    RegisterDeviceNotify();
}

// Only views that exist are returned, in the order of kKeyViewIds. Before the controls are built
// the list is empty, so every loop over it does nothing.
std::vector<MUI::KeyboardCtrl*> KeyboardDlg::KeyViews() const
{
    std::vector<MUI::KeyboardCtrl*> views;
    for (const unsigned id : kKeyViewIds) {
        if (auto* view = GetControlAs<MUI::KeyboardCtrl>(id)) {
            views.push_back(view);
        }
    }
    return views;
}

// Copies the chosen model's fields under the lock. It then renames the combo and device text,
// points the views at the model, reopens the database for the model name and reads the layout
// file. The views are cleared and refilled, and finally the pictures and the music mode combo
// follow. An id not in the list leaves chosen as a default DeviceModel, and its fields are what
// get copied.
void KeyboardDlg::LoadKeyboardLayout(int modelId)
{
    DeviceModel chosen;
    {
        std::lock_guard lock(model.mutex);
        for (const DeviceModel& entry : model.models) {
            if (entry.id == modelId) {
                chosen = entry;
                break;
            }
        }
        model.name = chosen.name;
        model.layoutKey = chosen.layoutKey;
        model.pictureTextA = chosen.pictureTextA;
        model.pictureTextB = chosen.pictureTextB;
    }
    if (ui.modelCombo != nullptr) {
        ui.modelCombo->SetTitle(chosen.name);
    }
    if (ui.settings.deviceName != nullptr) {
        ui.settings.deviceName->SetTitle(chosen.name);
    }
    connection.currentModelId = modelId;
    for (MUI::KeyboardCtrl* view : KeyViews()) view->SetModelId(modelId);

    KBDataBase& database = KBDataBase::GetInstance();
    if (database.IsOpened()) {
        // The database is closed first, so Open starts from a closed state; Open's result goes to
        // TellDatabaseProblem.
        database.Close();
    }
    TellDatabaseProblem(GetHWND(), database.Open(GetDataFolder(), chosen.name));

    LayoutFileData data;
    const std::wstring layoutName = chosen.layoutKey + L".xml";
    // With a layout key of qx71_max the path is the module folder followed by
    // layouts/qx71_max.xml.
    const std::wstring layoutPath = GetModuleFolder() + L"layouts/" + layoutName;
    bool loaded = LoadLayoutFile(layoutPath, data);
    // A file that loads but has no key with a size counts as not loaded, which leaves the views
    // empty with the notice.
    if (loaded && data.hasKeyboard && !data.HasUsableKey()) {
        std::fprintf(stderr, "%s has no key with a size: its keyboard is not shown\n",
                     text::WideToUtf8(layoutPath).c_str());
        loaded = false;
    }
    if (loaded && data.hasLight) {
        // Lighting defaults are taken only from a file with a light section; otherwise the
        // previous model's values stay.
        layout.rgbKeyboard = data.rgbKeyboard;
        layout.defaultMode = data.defaultMode;
        layout.defaultBrightness = data.defaultBrightness;
        layout.defaultSpeed = data.defaultSpeed;
        layout.brightnessMax = data.brightnessMax;
        // The brightness slider spans what the model's lighting takes; the speed always has
        // five levels.
        if (lightPage.brightness != nullptr && data.brightnessMax > 0) {
            // A brightnessMax of zero or less leaves the slider's range untouched.
            lightPage.brightness->SetRange(0, data.brightnessMax);
        }
        if (lightPage.speed != nullptr) lightPage.speed->SetRange(0, 4);
    }
    // Cleared also for a file that does not load: the views and the grid then stay empty.
    layout.musicRows = 0;
    layout.musicColumns = 0;
    std::memset(layout.musicGrid, 0, sizeof layout.musicGrid);
    const std::vector<MUI::KeyboardCtrl*> views = KeyViews();
    for (MUI::KeyboardCtrl* view : views) {
        view->ClearKeyItems();
    }
    // A layout that does not load leaves the views without keys: they say so on one line.
    const std::wstring notice =
        loaded && data.hasKeyboard ? L"" : GetLanString(kLayoutNotLoadedText) + L" " + layoutName;
    // An empty notice clears a title left by an earlier model whose layout failed.
    for (MUI::KeyboardCtrl* view : views) {
        view->SetTitle(notice);
    }
    if (loaded && data.hasKeyboard) {
        for (MUI::KeyboardCtrl* view : views) {
            view->SetKeyboardColor(data.keyboardColor);
            view->SetKeyboardSize(data.keyboardWidth, data.keyboardHeight);
        }
        layout.musicRows = data.rowCount;
        layout.musicColumns = data.columnCount;
        std::memcpy(layout.musicGrid, data.musicGrid, sizeof layout.musicGrid);
        for (const LayoutKeyItem& key : data.keys) {
            // The file gives position and size; a key at 10,20 sized 50 by 40 becomes the
            // rectangle 10,20,60,60.
            const RECT rect{key.left, key.top, key.left + key.width, key.top + key.height};
            AddLayoutKeyItem(key.name, key.desc, key.code, rect, key.icon);
        }
    }
    // This has to run after the keys are added, because the missing-picture notice checks each
    // view's key count.
    ApplyModelPictures();
    FillMusicModeCombo();
}

// Adds the same key to every existing view in the default key colour.
void KeyboardDlg::AddLayoutKeyItem(const std::wstring& name, const std::wstring& desc, int code,
                                   const RECT& rect, const std::wstring& icon)
{
    for (MUI::KeyboardCtrl* view : KeyViews()) {
        view->AddKeyItem(name, desc, code, rect.left, rect.top, rect.right, rect.bottom, icon,
                         kDefaultKeyColor);
    }
}

// Chooses the pictures by the current model id. Ids 104 and 106 also swap the report-rate combo
// for a rate text; an unlisted id sets no macro picture and keeps the defaults below.
void KeyboardDlg::ApplyModelPictures()
{
    // The model's keyboard picture on the macro page, the picture under the keys of the four
    // key views and its rectangle, and which of the frame's header controls it shows.
    std::wstring macroPicture;
    std::wstring viewPicture = L"keyboard/keyboardctrl_bg2.png";
    // These defaults stay for ids 104 and 106 and for any id not listed.
    RECT viewRect{330, 175, 1410, 575};
    bool rateTextHeader = false;
    switch (connection.currentModelId.load()) {
        case 101:
        case 102:
            macroPicture = L"keyboard/keyboardctrl_bg.png";
            break;
        case 103:
        case 105:
        case 107:
            macroPicture = L"keyboard/macro_68.png";
            break;
        case 104:
            macroPicture = L"keyboard/macro_lw9.png";
            rateTextHeader = true;
            break;
        case 106:
            macroPicture = L"keyboard/macro_lw8.png";
            rateTextHeader = true;
            break;
        default:
            break;
    }
    // For example, model 101 gets a macro picture and no rate header, so its views use bg1 at
    // 350,190,1420,540. Model 104 keeps bg2 at 330,175,1410,575.
    if (!macroPicture.empty() && !rateTextHeader) {
        viewPicture = L"keyboard/keyboardctrl_bg1.png";
        viewRect = {350, 190, 1420, 540};
    }
    if (!macroPicture.empty()) {
        if (auto* picture = GetControlAs<MUI::MPicture>(MacroPageId::kKeyboardPicture)) {
            picture->SetImage(macroPicture);
        }
    }
    // A picture the skin does not hold is named under the keys (the keys are still drawn).
    const bool pictureMissing = MUI::LoadSkinImage(viewPicture).isNull();
    for (const unsigned id : kKeyViewBackgroundIds) {
        if (auto* background = GetControlAs<MUI::MPicture>(id)) {
            background->SetImage(viewPicture);
            background->SetRect(viewRect);
        }
    }
    for (MUI::KeyboardCtrl* view : KeyViews()) {
        view->SetBoardArea(viewRect);
        // The notice is set only on views with keys, so it never replaces the layout notice of a
        // view left without keys.
        if (pictureMissing && view->GetKeyItemCount() > 0) {
            view->SetTitle(GetLanString(kPictureNotLoadedText) + L" " + viewPicture);
        }
    }
    // Exactly one of the two header controls is visible; with the rate text shown, it and the
    // tachyon combo move to fixed positions.
    SetControlVisible(MainId::kReportRateCombo, !rateTextHeader);
    SetControlVisible(MainId::kRateText, rateTextHeader);
    if (rateTextHeader) {
        if (MUI::MControl* text = GetControl(MainId::kRateText)) text->SetRect(1230, 20, 1340, 56);
        if (MUI::MControl* combo = GetControl(MainId::kTachyonModeCombo))
            combo->SetRect(1300, 20, 1400, 56);
    }
}
