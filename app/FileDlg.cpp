#include "app/FileDlg.h"

#include <QHeaderView>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTreeView>
#include <QWindow>

#include <algorithm>

namespace {

// The columns of the toolkit's detail view.
enum Column { NameColumn = 0, SizeColumn, TypeColumn, DateColumn };

} // namespace

FileDlg::FileDlg(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
    : QFileDialog(parent, caption, folder, filter)
{
    fitColumns();
}

void FileDlg::fitColumns()
{
    auto *files = findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!files)
        return;
    // After the dialog restored the widths it remembers, so that these win.
    QHeaderView *header = files->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(NameColumn, QHeaderView::Stretch);
    for (const int column : {SizeColumn, TypeColumn, DateColumn})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    // The sizes and dates of a folder arrive after its names, and the fitted
    // columns widen as they do; the names may need more room each time.
    connect(header, &QHeaderView::sectionResized, this, [this](int column) {
        if (column != NameColumn && !roomPending) {
            roomPending = true;
            QMetaObject::invokeMethod(this, &FileDlg::makeRoomForNames, Qt::QueuedConnection);
        }
    });
    // The next folders keep the size the user has before him.
    connect(this, &QFileDialog::directoryEntered, this, [this] { firstFolder = false; });
}

void FileDlg::makeRoomForNames()
{
    roomPending = false;
    if (!firstFolder || !isVisible())
        return;
    auto *files = findChild<QTreeView *>(QStringLiteral("treeView"));
    const QAbstractItemView *view = files;   // where the width a column wants is public
    // The fitted columns take their widths only later: what all four want.
    int wanted = 0;
    for (const int column : {NameColumn, SizeColumn, TypeColumn, DateColumn})
        wanted += std::max(view->sizeHintForColumn(column), files->header()->sectionSizeHint(column));
    const int missing = wanted - files->viewport()->width();
    const QScreen *screen = windowHandle() ? windowHandle()->screen() : nullptr;
    if (missing <= 0 || !screen)
        return;
    // Grown on both sides, as far as the screen allows.
    const QRect room = screen->availableGeometry();
    const int grow = std::min(frameGeometry().width() + missing, room.width()) - frameGeometry().width();
    QRect frame = frameGeometry().adjusted(-grow / 2, 0, grow - grow / 2, 0);
    frame.moveLeft(std::clamp(frame.left(), room.left(), room.right() + 1 - frame.width()));
    resize(width() + grow, height());
    move(frame.topLeft());
}

void FileDlg::showEvent(QShowEvent *event)
{
    QFileDialog::showEvent(event);
    fitPlaces();
}

void FileDlg::fitPlaces()
{
    // Laid out and restored by now: the places get what their names need, taken
    // from the list of files.
    auto *places = findChild<QListView *>(QStringLiteral("sidebar"));
    auto *splitter = findChild<QSplitter *>(QStringLiteral("splitter"));
    if (!places || !splitter || splitter->count() != 2 || splitter->indexOf(places) != 0)
        return;
    const QScrollBar *scrollBar = places->verticalScrollBar();
    const int needed = places->sizeHintForColumn(0) + 2 * places->frameWidth()
                       + (scrollBar->isVisible() ? scrollBar->width() : 0);
    QList<int> sizes = splitter->sizes();
    const int missing = needed - sizes.at(0);
    if (missing <= 0 || sizes.at(1) - missing < sizes.at(0))
        return;
    sizes[0] += missing;
    sizes[1] -= missing;
    splitter->setSizes(sizes);
}

QString FileDlg::getOpenFileName(QWidget *parent, const QString &caption, const QString &folder, const QString &filter)
{
    FileDlg dialog(parent, caption, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosen(dialog);
}

QString FileDlg::getSaveFileName(QWidget *parent, const QString &caption, const QString &proposal,
                                 const QString &filter)
{
    FileDlg dialog(parent, caption, proposal, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return chosen(dialog);
}

QString FileDlg::chosen(FileDlg &dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}
