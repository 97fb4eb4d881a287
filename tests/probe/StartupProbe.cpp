// Joins the program's own main in a test program: once the event loop runs, it
// prints what the started window shows, then closes the window. Settings in the
// environment change what follows the report:
// - FILLORA_PROBE_SNAPSHOTS: makes a fill's undo snapshots, marks the image
//   modified and keeps running, so that a test can stop or kill a program that
//   has snapshots on disk;
// - FILLORA_PROBE_ACTION: keeps running and then does one thing: "stay" (nothing),
//   "close", "open" (the photo again), "openDialog", "saveAs", "about", "welcome",
//   "preferences", "error" or "fill" (of the photo's middle third);
// - FILLORA_PROBE_ANSWERS: button texts, separated by commas, clicked in the
//   modal dialogs in the order they show.
// Every modal dialog that shows is reported as "modal: <class>", a message box's
// text then as "message: <text>" (line breaks as spaces).
#include "app/Application.h"
#include "app/MainWindow.h"
#include "app/MessageDlg.h"
#include "document/Document.h"
#include "document/ImageChangeCommand.h"
#include "document/ImageLayer.h"
#include "document/LayerColors.h"
#include "document/Scribble.h"
#include "document/ScribbleChangeCommand.h"
#include "document/ScribbleImageAction.h"
#include "document/SnapshotFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QMenuBar>
#include <QPointer>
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

void fillTheMiddle(MainWindow *window)
{
    Document *document = window->document;
    const QSize size = document->imageLayer->image->size();
    const QRect middle(size.width() / 3, size.height() / 3, size.width() / 3, size.height() / 3);
    QImage marks(middle.size(), QImage::Format_ARGB32);
    marks.fill(maskColor);
    document->undoStack.push(new ScribbleChangeCommand(document->mask, new ScribbleImageAction(marks, middle)));
    window->fillora();
}

void act(MainWindow *window, const QString &action)
{
    if (action == QLatin1String("close"))
        window->close();
    else if (action == QLatin1String("open"))
        window->loadFile(window->windowFilePath());
    else if (action == QLatin1String("openDialog"))
        window->openAct->trigger();
    else if (action == QLatin1String("saveAs"))
        window->saveAsAct->trigger();
    else if (action == QLatin1String("about"))
        window->aboutAct->trigger();
    else if (action == QLatin1String("welcome"))
        window->welcomeAct->trigger();
    else if (action == QLatin1String("preferences"))
        window->preferencesAct->trigger();
    else if (action == QLatin1String("error"))
        window->filloraError(QStringLiteral("Probe"));
    else if (action == QLatin1String("fill") && window->document)
        fillTheMiddle(window);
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
    const bool snapshots = qEnvironmentVariableIsSet("FILLORA_PROBE_SNAPSHOTS");
    if (snapshots)
        makeSnapshots(window);
    const QString action = qEnvironmentVariable("FILLORA_PROBE_ACTION");
    if (!action.isEmpty()) {
        // From the event loop, so that a dialog's own loop does not run inside this report.
        QTimer::singleShot(0, window, [window, action] { act(window, action); });
        return;
    }
    if (!snapshots)
        window->close();
}

// Reports each modal dialog as it shows and clicks the next wanted answer in it.
void watchDialogs()
{
    auto *timer = new QTimer(QCoreApplication::instance());
    auto answers = std::make_shared<QStringList>(
        qEnvironmentVariable("FILLORA_PROBE_ANSWERS").split(QLatin1Char(','), Qt::SkipEmptyParts));
    auto reported = std::make_shared<QPointer<QWidget>>();
    QObject::connect(timer, &QTimer::timeout, [answers, reported] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog || !dialog->isVisible() || dialog == reported->data())
            return;
        *reported = dialog;
        say(QStringLiteral("modal: ") + QString::fromLatin1(dialog->metaObject()->className()));
        if (auto *box = qobject_cast<MessageDlg *>(dialog))
            say(QStringLiteral("message: ") + box->label->text().replace(QLatin1Char('\n'), QLatin1Char(' ')));
        if (answers->isEmpty())
            return;
        const QString answer = answers->takeFirst();
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>()) {
            if (button->isVisible() && button->text().remove(QLatin1Char('&')) == answer) {
                button->click();
                return;
            }
        }
        say(QStringLiteral("no button ") + answer);
    });
    timer->start(20);
}

// Runs as the application object is made, before main goes on; the report
// waits for the event loop.
void scheduleReport()
{
    watchDialogs();
    QTimer::singleShot(0, &report);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(scheduleReport)
