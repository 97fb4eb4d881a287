// Fill runs: a worker per run on the worker thread, the modal progress dialog,
// cancelling, and the completed result as one undoable step.
#include "app/MainWindow.h"

#include "app/MessageDlg.h"
#include "document/Document.h"
#include "document/ImageChangeCommand.h"
#include "document/ImageLayer.h"
#include "document/RegionSnapshot.h"
#include "document/Scribble.h"
#include "document/SnapshotCache.h"
#include "document/SnapshotFile.h"
#include "engine/FilloraWorker.h"
#include "view/MainView.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QLabel>
#include <QProgressDialog>
#include <QTimer>
#include <QUndoStack>

void MainWindow::fillora()
{
    cancel();
    if (!document)
        return;
    // Started with the window; where the system refused it then, it may start now.
    if (!workerThread.isRunning())
        workerThread.start(QThread::InheritPriority);
    if (!workerThread.isRunning()) {
        filloraError(FilloraWorker::outOfMemoryText());
        return;
    }
    // The run's matrices come before the shortcut of cached snapshots.
    document->snapshotCache.fitMemory();
    progress.percent = 0;
    progress.level = 0;
    progress.levelCount = 1;

    worker = makeWorker();
    liveWorkers.append(worker);
    worker->moveToThread(&workerThread);
    connect(worker, &FilloraWorker::error, this, &MainWindow::filloraError);
    connect(worker, &FilloraWorker::started, this, &MainWindow::filloraStarted);
    connect(worker, &FilloraWorker::finished, this, &MainWindow::filloraFinished);
    QMetaObject::invokeMethod(worker, "doWork", Qt::QueuedConnection);
}

FilloraWorker *MainWindow::makeWorker()
{
    return new FilloraWorker(document, &progress);
}

void MainWindow::filloraStarted()
{
    progressTimer.start(200);
    // Modal for the whole application until the run's finished() resets it. Shown
    // without a nested event loop: a loop still unwinding from the previous run
    // would refuse a second exec(), and the next run would go on without a dialog.
    progressDialog->setWindowModality(Qt::ApplicationModal);
    progressDialog->show();
}

void MainWindow::filloraProgress()
{
    // Only the current run moves the bar: the last ticks of a cancelled or
    // abandoned one would make the hidden dialog show itself again.
    if (!worker)
        return;
    const int percent = progress.percent;
    const int level = progress.level;
    const int levelCount = std::max(1, int(progress.levelCount));

    // Each level fills an equal share of the bar.
    const float share = float(100.0 / levelCount);
    const float withinLevel = float(percent) * share;
    const float part = float(withinLevel / 100.0);
    const float done = float(level) * share;
    const int value = int(part + done);
    if (value != progressDialog->value())
        progressDialog->setValue(value);
}

void MainWindow::cancel()
{
    if (!worker)
        return;
    worker->cancelled = true;
    worker = nullptr;
}

void MainWindow::filloraFinished()
{
    progressTimer.stop();
    auto *finished = qobject_cast<FilloraWorker *>(sender());
    if (finished) {
        const bool completed = finished == worker && !progressDialog->wasCanceled() && !finished->result.isNull();
        if (completed)
            commitResult(finished);
        if (finished == worker)
            worker = nullptr;
        liveWorkers.removeOne(finished);
        finished->deleteLater();
    }
    // Hiding the dialog gives the keyboard to no window: the canvas takes it back,
    // so that keys such as Ctrl+Z work at once.
    const bool dialogHadTheKeys = progressDialog->isActiveWindow();
    progressDialog->reset();
    if (dialogHadTheKeys)
        activateWindow();
    view->setFocus(Qt::OtherFocusReason);
}

void MainWindow::commitResult(FilloraWorker *run)
{
    if (!document || run->result.size() != document->imageLayer->image->size())
        return;
    const QRect rect = document->mask->bounds;
    RegionSnapshot before;
    RegionSnapshot after;
    if (rect == run->snapshotRect && document->undoStack.index() == run->historyIndex) {
        before = std::move(run->beforeSnapshot);
        after = std::move(run->afterSnapshot);
    } else {
        // The document moved on after the run was made: its snapshots are of another state.
        before = RegionSnapshot::take(*document->imageLayer->image, rect);
        after = RegionSnapshot::take(run->result, rect);
    }
    if (!before.isComplete() || !after.isComplete()) {
        // Without both snapshots the change could not be undone: keep the photo and the marks.
        progressDialog->reset();
        const QString failedName = before.isComplete() ? after.failedName : before.failedName;
        filloraError(tr("Cannot write file %1.").arg(QDir::toNativeSeparators(failedName)));
        return;
    }
    SnapshotCache &cache = document->snapshotCache;
    auto *change = new ImageChangeCommand(document->imageLayer, before.file.release(), after.file.release(),
                                          rect, &cache);
    // The push's redo pastes the result from memory; the files are read only when
    // the cache has let go of them.
    cache.insert(change->before, before.pixels);
    cache.insert(change->after, after.pixels);
    document->undoStack.beginMacro(QString());
    document->undoStack.push(change);
    clearAll();
    document->undoStack.endMacro();
    setWindowModified(true);
}

namespace {

// The fill's image change of a step: the step itself or one of its macro's commands.
const ImageChangeCommand *imageChangeOf(const QUndoCommand *step)
{
    if (const auto *change = dynamic_cast<const ImageChangeCommand *>(step))
        return change;
    for (int i = 0; i < step->childCount(); ++i) {
        if (const auto *change = dynamic_cast<const ImageChangeCommand *>(step->child(i)))
            return change;
    }
    return nullptr;
}

} // namespace

void MainWindow::keepStepOfUnreadSnapshot()
{
    QUndoStack *stack = undoGroup.activeStack();
    if (!stack || movingStepBack)
        return;
    // An undo leaves its step at the index, a redo just below it.
    const int index = stack->index();
    for (const int step : {index, index - 1}) {
        if (step < 0 || step >= stack->count())
            continue;
        const ImageChangeCommand *change = imageChangeOf(stack->command(step));
        if (!change)
            continue;
        const ImageChangeCommand::Unread unread = change->takeUnread();
        if (unread.fileName.isEmpty() || unread.onUndo != (step == index))
            continue;
        // The marks of the step moved while the photo could not: move the whole
        // step back, so that photo, marks and history agree again.
        movingStepBack = true;
        if (unread.onUndo)
            stack->redo();
        else
            stack->undo();
        movingStepBack = false;
        change->takeUnread();
        // Shown once the stack has finished telling everyone about the move.
        const QString message = tr("Cannot read file %1.").arg(QDir::toNativeSeparators(unread.fileName));
        QTimer::singleShot(0, this, [this, message] { filloraError(message); });
        return;
    }
}

void MainWindow::filloraError(const QString &message)
{
    MessageDlg box(this);
    box.label->setText(message);
    box.buttonBox->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    box.exec();
}
