// MSelectText: a text the user may select and copy (mouse, keyboard, the context menu's Copy
// and Select All), such as a command to paste into a terminal. Its lines break only where the
// text has line breaks, never inside a word; a longer line is cut at the right edge. Title,
// font, colours and alignment as for MText.
#pragma once

#include "platform/mui/MControl.h"

namespace MUI {

class MSelectText : public MControl {
protected:
    QWidget* CreateWidget(QWidget* parent) override;
    void SyncWidget(QWidget* widget) override;
};

}  // namespace MUI
