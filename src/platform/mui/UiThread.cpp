/*
 * Owns the single Qt application and moves work onto its thread: tasks are queued on the
 * application object, or run inline when the caller is already on the UI thread.
 */
#include "platform/mui/UiThread.h"

#include <QApplication>
#include <QMetaObject>
#include <QThread>

#include "platform/mui/FontFamilies.h"
#include "platform/mui/ShownWindowFit.h"

namespace MUI {

void EnsureApplication()
{
    if (!QCoreApplication::instance()) {
        // Qt keeps references to argc and argv for the application's life.
        static int argc = 1;
        static char name[] = "Tolvenic";
        static char* argv[] = {name, nullptr};
        // Never deleted, so it lives until the process ends.
        static QApplication* application = new QApplication(argc, argv);
        (void)application;
    }
    // Called on every entry; the filter itself is installed only once per application.
    KeepShownWindowsInWorkArea();
    // Popups, edits and tooltips take the application font: the one the controls draw with.
    static const bool fontSet = [] {
        QApplication::setFont(DesignFont(14));
        return true;
    }();
    (void)fontSet;
}

bool IsUiThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void PostToUiThread(std::function<void()> task)
{
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || !task) return;
    QMetaObject::invokeMethod(app, std::move(task), Qt::QueuedConnection);
}

void RunOnUiThread(const std::function<void()>& task)
{
    if (!task) return;
    // Runs inline on the UI thread, since a blocking queued call to its own thread would wait
    // forever.
    if (IsUiThread()) {
        task();
        return;
    }
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    QMetaObject::invokeMethod(app, task, Qt::BlockingQueuedConnection);
}

void ProcessUiEvents()
{
    // Handles pending events for at most 5 ms, then sleeps 1 ms so a polling loop does not spin.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::msleep(1);
}

}  // namespace MUI
