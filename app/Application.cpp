/*
 * Sends the system's file-open events to the main window, or holds the name in pendingFile until
 * openPendingFile runs after mainWindow is set. Only the latest early request is kept.
 */
#include "app/Application.h"

#include "app/MainWindow.h"

#include <QFileOpenEvent>

Application::Application(int &argc, char **argv)
    : QApplication(argc, argv)
{
}

bool Application::event(QEvent *event)
{
    if (event->type() != QEvent::FileOpen)
        return QApplication::event(event);
    const QString fileName = static_cast<QFileOpenEvent *>(event)->file();
    // Systems may send the request while start-up is still building the window.
    if (mainWindow)
        mainWindow->loadFile(fileName);
    else
        pendingFile = fileName;
    return true;
}

void Application::openPendingFile()
{
    if (!mainWindow || pendingFile.isEmpty())
        return;
    // The pending name is taken and cleared before loadFile runs, so it is consumed only once.
    const QString fileName = pendingFile;
    pendingFile.clear();
    mainWindow->loadFile(fileName);
}
