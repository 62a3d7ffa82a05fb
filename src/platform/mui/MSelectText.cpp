/*
 * Builds a plain-text QLabel that the user can select with mouse or keyboard, and keeps it matched
 * to the control's title, font, alignment and colours. CreateWidget makes the label once.
 * SyncWidget runs the base MControl sync first, then copies each property across, rewriting the
 * text and the style sheet only when they differ.
 */
#include "platform/mui/MSelectText.h"

#include <QLabel>

#include "platform/mui/ControlFactory.h"
#include "platform/mui/DrawScale.h"
#include "platform/mui/Painting.h"

namespace MUI {

MUI_REGISTER_CONTROL(MSelectText)

QWidget* MSelectText::CreateWidget(QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Plain text, so markup characters in the title show as they are.
    label->setTextFormat(Qt::PlainText);
    // Without wrapping, lines break only at the text's own line breaks.
    label->setWordWrap(false);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    label->setContextMenuPolicy(Qt::DefaultContextMenu);
    label->setCursor(Qt::IBeamCursor);
    return label;
}

void MSelectText::SyncWidget(QWidget* widget)
{
    MControl::SyncWidget(widget);
    auto* label = static_cast<QLabel*>(widget);
    const QString text = ToQString(GetTitle());
    // When the text is unchanged the label is left as it is, so a sync that changes nothing does
    // not replace the text while the user may be selecting it.
    if (label->text() != text) label->setText(text);
    label->setFont(ToWidgetFont(MakeFont(GetFont())));
    const int align = GetAlignment();
    // Any alignment value other than centre or right maps to left; the vertical value below falls
    // back to top in the same way.
    const Qt::Alignment horizontal = align == kAlignCenter  ? Qt::AlignHCenter
                                     : align == kAlignRight ? Qt::AlignRight
                                                            : Qt::AlignLeft;
    const int vertical = GetVAlignment();
    label->setAlignment(horizontal | (vertical == kVAlignCenter   ? Qt::AlignVCenter
                                      : vertical == kVAlignBottom ? Qt::AlignBottom
                                                                  : Qt::AlignTop));
    // A colour whose top byte is zero, such as 0x00FFFFFF, gives a transparent background; any
    // other colour is written as #AARRGGBB.
    const QString background = GetBkColor() >> 24 ? ToQColor(GetBkColor()).name(QColor::HexArgb)
                                                  : QStringLiteral("transparent");
    const QString sheet = QStringLiteral("QLabel{color:%1;background:%2;padding:0 %3px;}")
                              .arg(ToQColor(GetTextColor()).name(QColor::HexArgb), background)
                              .arg(ToWidgetLength(12));
    // Setting a style sheet restyles the label, so this is skipped when the sheet is unchanged.
    if (label->styleSheet() != sheet) label->setStyleSheet(sheet);
}

}  // namespace MUI
