// The library's own scale: on a screen too small for the main window every window is drawn
// smaller by one factor (Application::FitFactor). Windows, controls, the screen's work area and
// the mouse keep their design coordinates in the library; only the Qt widgets are placed, sized
// and painted scaled. (Qt's own scale factor cannot draw smaller: its painters never paint at
// a device pixel ratio below 1.) With the factor 1 every conversion is the identity.
#pragma once

#include <QFont>
#include <QPointF>
#include <QRect>

#include "platform/mui/WindowTypes.h"

namespace MUI {

double DrawScale();

// Design coordinates to the widgets' (edges scaled and rounded, so that neighbours stay
// neighbours) and back.
QRect ToWidgetRect(const RECT& rect);
RECT FromWidgetRect(const QRect& rect);
QPoint ToWidgetPoint(const POINT& point);
QPointF FromWidgetPoint(const QPointF& point);
int ToWidgetLength(int length);
int FromWidgetLength(int length);
// A font for a Qt widget that draws its own text (an edit, a list): its pixel size scaled.
QFont ToWidgetFont(QFont font);

}  // namespace MUI
