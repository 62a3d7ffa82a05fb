/*
 * Converts between the library's design coordinates and the scaled coordinates of Qt widgets,
 * using the single factor Application::FitFactor returns. Each conversion multiplies or divides by
 * that factor and rounds to the nearest integer with lround, except points back, which stay
 * fractional.
 */
#include "platform/mui/DrawScale.h"

#include <algorithm>
#include <cmath>

#include "platform/mui/Application.h"

namespace MUI {

namespace {

int Scaled(double value, double factor) { return static_cast<int>(std::lround(value * factor)); }

}  // namespace

double DrawScale() { return Application::FitFactor(); }

QRect ToWidgetRect(const RECT& rect)
{
    const double f = DrawScale();
    // Each edge is scaled on its own and the size is taken from the scaled edges. At 0.75 an edge
    // at 10 becomes 8 for both rectangles that share it. An inverted rectangle is clamped to zero
    // size.
    const int left = Scaled(rect.left, f), top = Scaled(rect.top, f);
    return QRect(left, top, std::max(0, Scaled(rect.right, f) - left),
                 std::max(0, Scaled(rect.bottom, f) - top));
}

RECT FromWidgetRect(const QRect& rect)
{
    // Uses the inverse factor, so a round trip can be off by one pixel from the rounding.
    const double f = 1.0 / DrawScale();
    return RECT{Scaled(rect.x(), f), Scaled(rect.y(), f), Scaled(rect.x() + rect.width(), f),
                Scaled(rect.y() + rect.height(), f)};
}

QPoint ToWidgetPoint(const POINT& point)
{
    const double f = DrawScale();
    return QPoint(Scaled(point.x, f), Scaled(point.y, f));
}

// Stays fractional; callers truncate as they need.
QPointF FromWidgetPoint(const QPointF& point) { return point / DrawScale(); }

int ToWidgetLength(int length) { return Scaled(length, DrawScale()); }

int FromWidgetLength(int length) { return Scaled(length, 1.0 / DrawScale()); }

QFont ToWidgetFont(QFont font)
{
    // Rounded down: a text never takes more of its scaled box than of its design box.
    if (DrawScale() != 1.0 && font.pixelSize() > 0)
        font.setPixelSize(
            std::max(1, static_cast<int>(std::floor(font.pixelSize() * DrawScale()))));
    return font;
}

}  // namespace MUI
