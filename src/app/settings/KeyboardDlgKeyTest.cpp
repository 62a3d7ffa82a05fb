// The settings page's key tester.
#include "app/KeyboardDlg.h"
#include "app/Language.h"
#include "macros/KeyTestDlg.h"

// Opens the key tester on this window with three language texts and the key-event message, then
// returns 1.
int KeyboardDlg::ShowKeyTestDlg()
{
    KeyTestDlg tester({GetLanString(800), GetLanString(37), GetLanString(41)}, WM_HOOK_KEY_EVENT);
    tester.ShowTestDlg(GetHWND());
    return 1;
}
