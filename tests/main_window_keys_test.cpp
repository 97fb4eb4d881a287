// The window's shortcuts pressed as keys, through the window that has the
// keyboard, as the window system delivers them: the standard keys, and the keys
// after each dialog the window shows.
#include "app/MainWindow.h"
#include "document/Document.h"
#include "document/ImageLayer.h"
#include "document/Scribble.h"
#include "document/Settings.h"
#include "resources/Resources.h"
#include "tests/support/DialogAnswers.h"
#include "tests/support/InputEvents.h"
#include "tests/support/IsolatedSettings.h"
#include "tests/support/ModalDialogAnswerer.h"
#include "view/MainView.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <functional>
#include <memory>

namespace {

// Writes a uniformly filled 200 x 100 RGB image under the given name in the temporary folder and
// returns its path. No format is passed to save(), so Qt picks it from the suffix: "photo.png"
// gives a PNG file and "other.tif" a TIFF file.
QString writePhoto(const QTemporaryDir &dir, const QString &name)
{
    QImage photo(200, 100, QImage::Format_RGB32);
    photo.fill(0xFF808080);
    const QString path = dir.filePath(name);
    photo.save(path);
    return path;
}

// Presses the key where the window system sends it: to the window with the
// keyboard, whose shortcuts and focus widget take it from there.
void press(const QKeySequence &keys)
{
    // The key goes to the focus window rather than to a widget, so Qt matches shortcuts and picks
    // the receiver just as it does for a real key press. When no window is active, QVERIFY2
    // records the failure and returns from this helper without sending anything.
    QWindow *window = QGuiApplication::focusWindow();
    QVERIFY2(window, "no window has the keyboard");
    // Only the first key of the sequence is sent. Its int packs the key code together with the
    // modifier bits, and masking splits them apart: Ctrl+S, for example, becomes Qt::Key_S with
    // Qt::ControlModifier.
    const int key = keys[0];
    QTest::keyClick(window, Qt::Key(key & ~Qt::KeyboardModifierMask),
                    Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
}

} // namespace

// Every test function gets fresh isolated settings, a new temporary folder and a 30 x 20 clipboard
// image from init(). cleanup() deletes the window before it drops the folder and the settings.
class MainWindowKeysTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void standardKeysReachTheirActions_data();
    void standardKeysReachTheirActions();
    void keysWorkAfterEveryDialog_data();
    void keysWorkAfterEveryDialog();

private:
    MainWindow *activeWindowWithPhoto();
    void markStroke(MainWindow *w);

    // These are replaced in init() and reset in cleanup(), so no data row sees settings or files
    // left by an earlier row.
    std::unique_ptr<IsolatedSettings> settings;
    std::unique_ptr<QTemporaryDir> files;
    // A QPointer becomes null if the window is deleted during a test, so cleanup() never deletes
    // it twice.
    QPointer<MainWindow> window;
};

void MainWindowKeysTest::initTestCase()
{
    Resources::initialise();
}

void MainWindowKeysTest::init()
{
    settings = std::make_unique<IsolatedSettings>();
    files = std::make_unique<QTemporaryDir>();
    // With the welcome screen off, showing the window opens no dialog of its own that could take
    // the keyboard.
    Settings::setShowWelcomeScreen(false);
    Settings::setFolder(files->path());
    // Paste checks look for this 30 x 20 image, which is distinct from the 200 x 100 photo, so a
    // size comparison shows which image ended up where.
    QImage pasted(30, 20, QImage::Format_RGB32);
    pasted.fill(Qt::yellow);
    QApplication::clipboard()->setImage(pasted);
}

void MainWindowKeysTest::cleanup()
{
    // Some rows leave the window modified, for example the save question row; the flag is cleared
    // before the window is destroyed.
    if (window)
        window->setWindowModified(false);
    delete window;
    files.reset();
    settings.reset();
}

MainWindow *MainWindowKeysTest::activeWindowWithPhoto()
{
    window = new MainWindow;
    window->loadFile(writePhoto(*files, QStringLiteral("photo.png")));
    // At zoom 1 with no offset, view coordinates equal image pixels, so markStroke's drag from
    // (90,50) to (110,50) lands inside the 200 x 100 photo.
    window->view->zoom = 1.0f;
    window->view->offset = QPointF();
    window->show();
    window->activateWindow();
    // Returns null when the window never becomes active, so the caller's QVERIFY(w) fails instead
    // of later keys going nowhere.
    if (!QTest::qWaitForWindowActive(window))
        return nullptr;
    return window;
}

void MainWindowKeysTest::markStroke(MainWindow *w)
{
    // Drags with whatever tool and mode are current. With the starting marker in mask mode this
    // leaves a stroke, which gives Undo a step and enables the stroke-dependent actions.
    InputEvents::drag(w->view, {QPointF(90, 50), QPointF(110, 50)});
}

void MainWindowKeysTest::standardKeysReachTheirActions_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QKeySequence>("keys");

    // Each row pairs an action's name with the shortcut it must carry. The names are strings
    // because QTest data cannot hold the action pointers, which exist only once a window has been
    // built.
    QTest::newRow("Open") << "openAct" << QKeySequence(QKeySequence::Open);
    QTest::newRow("Save As") << "saveAsAct" << QKeySequence(QKeySequence::SaveAs);
    QTest::newRow("Close") << "closeAct" << QKeySequence(QKeySequence::Close);
    QTest::newRow("Copy") << "copyAct" << QKeySequence(QKeySequence::Copy);
    QTest::newRow("Paste") << "pasteAct" << QKeySequence(QKeySequence::Paste);
    QTest::newRow("Undo") << "undoAct" << QKeySequence(QKeySequence::Undo);
    QTest::newRow("Redo") << "redoAct" << QKeySequence(QKeySequence::Redo);
    // F5 and R are fixed keys. The other rows use platform-standard sequences, which may be empty
    // on some platforms.
    QTest::newRow("the fill, F5") << "filloraAct" << QKeySequence(Qt::Key_F5);
    QTest::newRow("mask mode, R") << "maskAct" << QKeySequence(Qt::Key_R);
}

void MainWindowKeysTest::standardKeysReachTheirActions()
{
    QFETCH(QString, action);
    QFETCH(QKeySequence, keys);

    MainWindow *w = activeWindowWithPhoto();
    QVERIFY(w);
    const QMap<QString, QAction *> actions = {
        {"openAct", w->openAct},   {"saveAsAct", w->saveAsAct}, {"closeAct", w->closeAct},
        {"copyAct", w->copyAct},   {"pasteAct", w->pasteAct},   {"undoAct", w->undoAct},
        {"redoAct", w->redoAct},   {"filloraAct", w->filloraAct}, {"maskAct", w->maskAct},
    };
    QAction *pressed = actions.value(action);
    // The shortcut is compared before the skip, so on a platform with no key the action must also
    // carry the empty sequence.
    QCOMPARE(pressed->shortcut(), keys);
    if (keys.isEmpty())
        QSKIP("the platform has no key for this command");
    // Each command in a state where it can run.
    markStroke(w);
    // Redo needs an undone step. The stroke is undone first, and Redo must then move the index
    // back up by one.
    if (action == QLatin1String("redoAct"))
        w->undoAct->trigger();
    // The window starts in mask mode, so switching to donor first makes the maskAct check after R
    // show a real change.
    if (action == QLatin1String("maskAct"))
        w->donorAct->trigger();
    // Open and Save As show a modal file dialog. The armed answer closes it so the key press
    // returns, and it does no harm for the other rows.
    ModalDialogAnswerer answerer;
    FileDialogAnswer cancelled;
    cancelled.arm(answerer, QString());
    // With the clipboard cleared, the later 200 x 100 check proves that Copy put the photo there,
    // not that init()'s 30 x 20 image was still present.
    if (action == QLatin1String("copyAct"))
        QApplication::clipboard()->clear();
    // Undo and Redo are checked against this index. After the Redo row's undo, for example, Redo
    // must leave it at steps + 1.
    const int steps = w->document->undoStack.index();
    // Exactly one trigger shows the key reached this action. Qt triggers neither action when two
    // of them claim the same shortcut.
    QSignalSpy triggered(pressed, &QAction::triggered);

    press(keys);
    QCOMPARE(triggered.count(), 1);
    // What each command did, where a key could trigger another one by mistake.
    if (action == QLatin1String("openAct") || action == QLatin1String("saveAsAct"))
        QVERIFY(answerer.answered());
    else if (action == QLatin1String("closeAct"))
        QVERIFY(!w->document);
    else if (action == QLatin1String("copyAct"))
        QCOMPARE(QApplication::clipboard()->image().size(), QSize(200, 100));
    else if (action == QLatin1String("pasteAct"))
        QCOMPARE(w->document->imageLayer->image->size(), QSize(30, 20));
    else if (action == QLatin1String("undoAct"))
        QCOMPARE(w->document->undoStack.index(), steps - 1);
    else if (action == QLatin1String("redoAct"))
        QCOMPARE(w->document->undoStack.index(), steps + 1);
    else if (action == QLatin1String("maskAct"))
        QVERIFY(w->maskAct->isChecked());
    else if (action == QLatin1String("filloraAct"))
        QTRY_VERIFY(w->isWindowModified());
}

void MainWindowKeysTest::keysWorkAfterEveryDialog_data()
{
    QTest::addColumn<QString>("dialog");
    // There is one row for each dialog the window can show. Three rows chain a file dialog to a
    // replace question, a quality dialog, or none.
    for (const char *dialog : {"About", "Welcome", "Preferences", "error message", "save question", "Open",
                               "Save As", "Save As replacing a file", "quality", "Load Mask", "Save Mask", "fill"})
        QTest::newRow(dialog) << QString::fromLatin1(dialog);
}

// Closing a dialog must give the keyboard back to the window (some window
// managers give it to no window when a dialog and its question close together).
void MainWindowKeysTest::keysWorkAfterEveryDialog()
{
    QFETCH(QString, dialog);
    MainWindow *w = activeWindowWithPhoto();
    QVERIFY(w);
    // The first answerer deals with the first dialog. The second only waits for the follow-up
    // message box or quality dialog in the two chained Save As rows.
    ModalDialogAnswerer answerer;
    ModalDialogAnswerer second;
    FileDialogAnswer fileAnswer;
    MessageAnswer message;
    // Every branch arms its answers before open() runs, because the dialogs are modal and open()
    // returns only after they close.
    std::function<void()> open;

    if (dialog == QLatin1String("About")) {
        answerer.pressEscape();
        open = [w] { w->aboutAct->trigger(); };
    } else if (dialog == QLatin1String("Welcome")) {
        answerer.pressEscape();
        open = [w] { w->welcomeAct->trigger(); };
    } else if (dialog == QLatin1String("Preferences")) {
        answerer.pressEscape();
        open = [w] { w->preferencesAct->trigger(); };
    } else if (dialog == QLatin1String("error message")) {
        message.arm(answerer, QStringLiteral("OK"));
        open = [w] { w->filloraError(QStringLiteral("Something")); };
    } else if (dialog == QLatin1String("save question")) {
        // A modified window makes Close ask the save question. Cancel then keeps the document,
        // which the paste check below needs.
        w->setWindowModified(true);
        message.arm(answerer, QStringLiteral("Cancel"));
        open = [w] { w->closeAct->trigger(); };
    } else if (dialog == QLatin1String("Open")) {
        fileAnswer.arm(answerer, QString());
        open = [w] { w->openAct->trigger(); };
    } else if (dialog == QLatin1String("Save As")) {
        fileAnswer.arm(answerer, files->filePath(QStringLiteral("copy.png")), QStringLiteral("PNG (*.png)"));
        open = [w] { w->saveAsAct->trigger(); };
    } else if (dialog == QLatin1String("Save As replacing a file")) {
        // An existing other.tif makes Save As ask whether to replace it, and Yes is clicked in
        // that second box.
        writePhoto(*files, QStringLiteral("other.tif"));
        fileAnswer.arm(answerer, files->filePath(QStringLiteral("other.tif")), QStringLiteral("TIFF(*.tif *.tiff)"));
        second.onlyFor("QMessageBox");
        second.clickButton(QStringLiteral("Yes"));
        open = [w] { w->saveAsAct->trigger(); };
    } else if (dialog == QLatin1String("quality")) {
        // A JPEG name brings up the quality dialog after the file dialog, and its OK button is
        // pressed.
        fileAnswer.arm(answerer, files->filePath(QStringLiteral("copy.jpg")), QStringLiteral("JPEG (*.jpg *.jpeg)"));
        second.onlyFor("QualityDlg");
        second.clickStandardButton(QDialogButtonBox::Ok);
        open = [w] { w->saveAsAct->trigger(); };
    } else if (dialog == QLatin1String("Load Mask")) {
        fileAnswer.arm(answerer, QString());
        open = [w] { w->loadMaskAct->trigger(); };
    } else if (dialog == QLatin1String("Save Mask")) {
        // Save Mask is enabled only once the mask has a stroke.
        markStroke(w);
        fileAnswer.arm(answerer, files->filePath(QStringLiteral("mask.png")));
        open = [w] { w->saveMaskAct->trigger(); };
    } else {
        // The fill needs a stroke before it can start; it shows a progress dialog instead of an
        // answered one.
        markStroke(w);
        open = [w] { w->filloraAct->trigger(); };
    }
    open();
    // For the fill, the test waits until the worker is gone and the progress dialog is hidden,
    // since no answerer takes part.
    if (dialog == QLatin1String("fill"))
        QTRY_VERIFY(!w->worker && !w->progressDialog->isVisible());
    else
        QTRY_VERIFY(answerer.answered());
    QVERIFY(answerer.buttonFound());
    if (dialog == QLatin1String("Save As replacing a file") || dialog == QLatin1String("quality"))
        QVERIFY(second.answered());
    // No modal widget may remain, or the keys below would be delivered to it instead of the
    // window.
    QVERIFY(!QApplication::activeModalWidget());

    // The window system hands focus back asynchronously, so QTRY_COMPARE waits for it before any
    // key is pressed.
    QTRY_COMPARE(QGuiApplication::focusWindow(), w->windowHandle());
    w->setWindowModified(false);
    QSignalSpy saved(w->saveAct, &QAction::triggered);
    QSignalSpy pasted(w->pasteAct, &QAction::triggered);
    press(QKeySequence::Save);
    press(QKeySequence::Paste);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(pasted.count(), 1);
    // After Save, Paste must have replaced the image with the 30 x 20 clipboard image, which shows
    // that both keys reached the window in turn.
    QCOMPARE(w->document->imageLayer->image->size(), QSize(30, 20));
}

// QTEST_MAIN creates the QApplication that the window, the clipboard and key delivery need.
QTEST_MAIN(MainWindowKeysTest)
#include "main_window_keys_test.moc"
