/*
 * Lists the program's visible windows by walking every Qt widget, keeping top-level windows and
 * the library's own child windows. Each gets its screen rectangle, work area and name. Top-level
 * windows also get their title, Qt window type, native id, and the name of the window their
 * platform window is transient for.
 */
#include "platform/mui/ShownWindows.h"

#include <QApplication>
#include <QWidget>
#include <QWindow>
#include <mutex>

#include "platform/mui/DrawScale.h"
#include "platform/mui/ScreenMetrics.h"
#include "platform/mui/WindowCore.h"
#include "platform/mui/WindowWidget.h"

namespace MUI {

namespace {

std::wstring NameOf(const QWidget* widget)
{
    // A library window is named by its window state, read under the window lock because other
    // threads may change the name.
    if (const auto* library = dynamic_cast<const WindowWidget*>(widget)) {
        std::lock_guard lock(library->Core()->mutex);
        return library->Core()->name;
    }
    return widget->objectName().isEmpty()
               ? QString::fromLatin1(widget->metaObject()->className()).toStdWString()
               : widget->objectName().toStdWString();
}

std::string KindOf(Qt::WindowType type)
{
    switch (type) {
        case Qt::Window:
            return "window";
        case Qt::Dialog:
            return "dialog";
        case Qt::Tool:
            return "tool";
        case Qt::Popup:
            return "popup";
        default:
            return "other";
    }
}

}  // namespace

std::vector<ShownWindow> GetShownWindows()
{
    std::vector<ShownWindow> shown;
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) return shown;
    for (QWidget* widget : QApplication::allWidgets()) {
        const bool library = dynamic_cast<WindowWidget*>(widget) != nullptr;
        // Other child widgets are skipped: only the library's child windows count beside top-level
        // ones.
        if (!widget->isVisible() || (!widget->isWindow() && !library)) continue;
        ShownWindow window;
        // In the library's design coordinates, as the work area is given.
        window.rect = FromWidgetRect(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()));
        window.name = NameOf(widget);
        // The result is not checked, so when no screen matches, the work area keeps the value
        // ShownWindow starts with.
        GetWorkAreaOf(window.rect, window.workArea);
        if (widget->isWindow()) {
            window.title = widget->windowTitle().toStdWString();
            window.kind = KindOf(widget->windowType());
            window.nativeId = static_cast<unsigned long long>(widget->winId());
            const QWindow* handle = widget->windowHandle();
            const QWindow* owner = handle ? handle->transientParent() : nullptr;
            // The owner is matched by platform window handle, and the loop always runs to the end,
            // so if several top-level widgets share that handle the last one's name is kept.
            for (QWidget* other : QApplication::topLevelWidgets())
                if (owner != nullptr && other->windowHandle() == owner)
                    window.owner = NameOf(other);
        } else {
            window.kind = "child";
        }
        shown.push_back(window);
    }
    return shown;
}

}  // namespace MUI
