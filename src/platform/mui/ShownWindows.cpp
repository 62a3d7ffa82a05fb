#include "platform/mui/ShownWindows.h"

#include <QApplication>
#include <QWidget>

#include "platform/mui/DrawScale.h"
#include "platform/mui/ScreenMetrics.h"
#include "platform/mui/WindowWidget.h"

namespace MUI {

std::vector<ShownWindow> GetShownWindows()
{
    std::vector<ShownWindow> shown;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return shown;
    for (QWidget* widget : QApplication::allWidgets()) {
        const bool library = dynamic_cast<WindowWidget*>(widget) != nullptr;
        if (!widget->isVisible() || (!widget->isWindow() && !library)) continue;
        ShownWindow window;
        // In the library's design coordinates, as the work area is given.
        window.rect = FromWidgetRect(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
        if (library) {
            window.name = widget->windowTitle().toStdWString();
        } else {
            window.name =
                widget->objectName().isEmpty()
                    ? QString::fromLatin1(widget->metaObject()->className()).toStdWString()
                    : widget->objectName().toStdWString();
        }
        GetWorkAreaOf(window.rect, window.workArea);
        shown.push_back(window);
    }
    return shown;
}

}  // namespace MUI
