/*
 * Records the texts a control draws and checks them against their boxes. RecordDrawnTexts paints
 * the control into an offscreen image while a thread-local pointer routes NoteDrawnText into a
 * list. TextFits and NeededSize then measure each recorded text with its font, alignment flags and
 * placement.
 */
#include "platform/mui/TextFit.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/mui/DrawScale.h"
#include "platform/mui/Painting.h"

namespace MUI {

namespace {

// Null outside a recording, and NoteDrawnText then drops the text; each thread has its own, so
// recordings on different threads never mix.
thread_local std::vector<DrawnText>* recording = nullptr;

// Glyphs may touch the box's edge by this much (anti-aliasing, rounding of scaled views).
constexpr double kTolerance = 1.0;

int QtFlags(const DrawnText& text)
{
    // Alignments other than centre or right map to left, and vertical ones other than top or
    // bottom map to centre.
    int flags = text.align == kAlignCenter  ? Qt::AlignHCenter
                : text.align == kAlignRight ? Qt::AlignRight
                                            : Qt::AlignLeft;
    flags |= text.valign == kVAlignTop      ? Qt::AlignTop
             : text.valign == kVAlignBottom ? Qt::AlignBottom
                                            : Qt::AlignVCenter;
    return flags | (text.multiLine ? Qt::TextWordWrap : Qt::TextSingleLine);
}

}  // namespace

void NoteDrawnText(const DrawnText& text)
{
    if (recording) recording->push_back(text);
}

std::vector<DrawnText> RecordDrawnTexts(MControl& control)
{
    std::vector<DrawnText> texts;
    const RECT r = control.GetRect();
    if (RectWidth(r) <= 0 || RectHeight(r) <= 0) return texts;
    // Painted as its widget paints it: smaller, when the windows are drawn smaller.
    const QRect widget = ToWidgetRect(RECT{0, 0, RectWidth(r), RectHeight(r)});
    // At least 1 by 1 pixel, since a QPainter cannot paint on a zero-sized, null image.
    QImage canvas(std::max(1, widget.width()), std::max(1, widget.height()),
                  QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.scale(DrawScale(), DrawScale());
    // The previous recorder is put back afterwards, so a recording started inside another one's
    // painting leaves the outer list intact.
    std::vector<DrawnText>* previous = recording;
    recording = &texts;
    control.PaintInto(painter);
    recording = previous;
    return texts;
}

bool TextFits(const DrawnText& text)
{
    if (text.text.empty()) return true;
    const QFont font = MakeFont(text.font);
    const QFontMetricsF metrics(font);
    const QRectF box(text.box);
    if (text.multiLine) {
        const QRectF needed = metrics.boundingRect(box, QtFlags(text), ToQString(text.text));
        return needed.width() <= box.width() + kTolerance &&
               needed.height() <= box.height() + kTolerance;
    }
    // One line: as wide as its advance, and its glyphs (not the font's line spacing) inside the
    // box's height where DrawControlText sets them.
    const QString line = OneLine(text.text);
    // With a box 100 wide, an advance of 100.8 still fits under the 1-pixel tolerance and one of
    // 101.2 does not.
    if (metrics.horizontalAdvance(line) > box.width() + kTolerance) return false;
    const QPointF origin =
        TextOrigin(metrics, line, box, text.align, text.valign, font.pixelSize());
    // The tight bounding rectangle is relative to the baseline origin, so moving it by the drawing
    // origin gives where the ink lies against the box.
    const QRectF ink = metrics.tightBoundingRect(line).translated(origin);
    return ink.top() >= box.top() - kTolerance && ink.bottom() <= box.bottom() + kTolerance;
}

QSizeF NeededSize(const DrawnText& text)
{
    const QFontMetricsF metrics(MakeFont(text.font));
    if (text.multiLine)
        return metrics.boundingRect(QRectF(text.box), QtFlags(text), ToQString(text.text)).size();
    const QString line = OneLine(text.text);
    // The height is the glyphs' ink, not the font's line spacing, matching the vertical test in
    // TextFits.
    return QSizeF(metrics.horizontalAdvance(line), metrics.tightBoundingRect(line).height());
}

}  // namespace MUI
