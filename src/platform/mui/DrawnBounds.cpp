/*
 * Finds what part of a control is visibly painted. It paints the control into a transparent
 * offscreen image the size of its rectangle, then scans every pixel and keeps the smallest and
 * largest coordinates whose alpha reaches kFaintestAlpha. The painter is closed in its own scope
 * before the scan, so the painting is complete.
 */
#include "platform/mui/DrawnBounds.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

namespace MUI {

namespace {

// Pixels fainter than this (soft shadows, the fringe of anti-aliasing) are not counted.
constexpr int kFaintestAlpha = 24;

}  // namespace

RECT DrawnBounds(MControl& control)
{
    const RECT r = control.GetRect();
    if (RectWidth(r) <= 0 || RectHeight(r) <= 0) return RECT{};
    QImage canvas(RectWidth(r), RectHeight(r), QImage::Format_ARGB32);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        control.PaintInto(painter);
    }
    int left = canvas.width(), top = canvas.height(), right = -1, bottom = -1;
    for (int y = 0; y < canvas.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(canvas.constScanLine(y));
        for (int x = 0; x < canvas.width(); ++x) {
            if (qAlpha(line[x]) < kFaintestAlpha) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    // right is still -1 only when no pixel counted.
    if (right < 0) return RECT{};
    // Inclusive maxima become exclusive edges, offset by the rectangle's origin. A lone pixel at
    // (3, 5) in a rectangle at (100, 200) gives {103, 205, 104, 206}.
    return RECT{r.left + left, r.top + top, r.left + right + 1, r.top + bottom + 1};
}

}  // namespace MUI
