// Joins the program's own main in a test program: once the event loop runs, it
// prints what the started window shows. With FILLORA_PROBE_SNAPSHOTS set it then
// makes a fill's undo snapshots, marks the image modified and keeps running, so
// that a test can stop or kill a program that has snapshots on disk.
#include "app/Application.h"
#include "app/MainWindow.h"
#include "document/Document.h"
#include "document/ImageChangeCommand.h"
#include "document/ImageLayer.h"
#include "document/SnapshotFile.h"

#include <QAction>
#include <QFileInfo>
#include <QMenuBar>
#include <QStringList>
#include <QTimer>

#include <cstdio>

namespace {

void say(const QString &line)
{
    std::printf("%s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

void makeSnapshots(MainWindow *window)
{
    Document *document = window->document;
    if (!document) {
        say(QStringLiteral("no image"));
        return;
    }
    const QImage &photo = *document->imageLayer->image;
    const QRect rect = photo.rect();
    SnapshotFile *before = saveRegionToTempFile(photo, rect);
    SnapshotFile *after = saveRegionToTempFile(photo, rect);
    if (!before || !after) {
        say(QStringLiteral("no snapshots"));
        return;
    }
    const QString folder = QFileInfo(before->fileName()).absolutePath();
    document->undoStack.push(new ImageChangeCommand(document->imageLayer, before, after, rect));
    // A closing that asked the save question would wait for an answer for ever.
    window->setWindowModified(true);
    say(QStringLiteral("snapshots: ") + folder);
}

void report()
{
    auto *application = qobject_cast<Application *>(QCoreApplication::instance());
    MainWindow *window = application ? application->mainWindow : nullptr;
    if (!window) {
        say(QStringLiteral("no window"));
        QCoreApplication::exit(3);
        return;
    }
    QStringList menus;
    for (const QAction *menu : window->menuBar()->actions()) {
        if (!menu->isSeparator())
            menus << menu->text();
    }
    say(QStringLiteral("menus: ") + menus.join(QLatin1Char(',')));
    say(QStringLiteral("save: ") + window->saveAct->shortcut().toString(QKeySequence::NativeText));
    if (qEnvironmentVariableIsSet("FILLORA_PROBE_SNAPSHOTS"))
        makeSnapshots(window);
    else
        window->close();
}

// Runs as the application object is made, before main goes on; the report
// waits for the event loop.
void scheduleReport()
{
    QTimer::singleShot(0, &report);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(scheduleReport)
