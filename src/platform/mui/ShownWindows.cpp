#include "platform/mui/ShownWindows.h"

#include <QApplication>
#include <QWidget>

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
        const QPoint corner = widget->mapToGlobal(QPoint(0, 0));
        ShownWindow window;
        window.rect = RECT{corner.x(), corner.y(), corner.x() + widget->width(),
                           corner.y() + widget->height()};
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
