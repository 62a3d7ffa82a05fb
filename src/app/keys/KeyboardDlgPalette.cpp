// The key palette of the key-assignment page: the key functions on tab 0, the value tiles of
// tabs 1..5.
#include "app/KeyboardDlg.h"
#include "app/Language.h"
#include "keys/KeyPalette.h"
#include "platform/mui/KeyFuncControl.h"
#include "platform/mui/KeyValueList2.h"
#include "platform/mui/MPicture.h"
#include "storage/KBDataBase.h"

// Hides the mouse pictures and shows background 0 first. Tab PALETTE_KEYS then shows the function
// list. A tab outside 0 to kPaletteTabCount-1 stops there. Any other tab refills the value list
// from PaletteTiles.
void KeyboardDlg::BuildKeyValuePalette(int tab)
{
    KeyPageControls& controls = keyPage;
    if (controls.keyFunctions == nullptr || controls.keyValues == nullptr) return;
    for (MUI::MPicture* picture : controls.mousePictures) {
        if (picture != nullptr) picture->SetVisible(false);
    }
    const auto showBackground = [&controls](int shown) {
        for (int i = 0; i < 2; ++i) {
            if (controls.paletteBackgrounds[i] != nullptr)
                controls.paletteBackgrounds[i]->SetVisible(i == shown);
        }
    };
    showBackground(0);
    if (tab == PALETTE_KEYS) {
        controls.keyFunctions->SetVisible(true);
        controls.keyValues->SetVisible(false);
        return;
    }
    // An out-of-range tab returns with the pictures hidden and background 0 shown, leaving both
    // lists' visibility as it was.
    if (tab < 0 || tab >= kPaletteTabCount) return;

    controls.keyFunctions->SetVisible(false);
    controls.keyValues->SetVisible(true);
    // Cleared first, so repeated calls do not pile up duplicate tiles.
    controls.keyValues->ClearAllItems();
    showBackground(1);
    // The macro source and text lookup are handed over as functions, not as ready-made lists.
    const auto macros = [] { return PaletteMacros(KBDataBase::GetInstance()); };
    const auto text = [](int number) { return GetLanString(number); };
    for (const PaletteTile& tile : PaletteTiles(tab, GetLanString(kBaseLayerText), macros, text)) {
        controls.keyValues->AddKeyInfo(tile.code, tile.caption, L"", tile.rect);
    }
    // With -1, no tile starts out selected.
    controls.keyValues->SetSelectKeyValue(-1);
}
