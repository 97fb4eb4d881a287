/*
 * Tests the main window's construction, menus, tool bars, action enabling, tool and mode
 * switching, keys, zoom, undoable clearing, closing and first show. init() gives each test
 * isolated settings, a temporary folder and no welcome screen. windowWithPhoto() loads a generated
 * photo at one image pixel per widget pixel, so drags given in widget coordinates hit known image
 * pixels, and activeWindowWithPhoto() also shows and activates the window for the key tests. Tests
 * read the window's members directly and drive it through actions, drags and key clicks. cleanup()
 * deletes the window through a QPointer, which is null once a close has already deleted it.
 */
#include "app/MainWindow.h"
#include "app/WelcomeDlg.h"
#include "document/Document.h"
#include "document/Donor.h"
#include "document/GuideLayer.h"
#include "document/ImageLayer.h"
#include "document/LayerColors.h"
#include "document/Scribble.h"
#include "document/Settings.h"
#include "engine/FilloraWorker.h"
#include "resources/Resources.h"
#include "tests/support/InputEvents.h"
#include "tests/support/IsolatedSettings.h"
#include "tests/support/ModalDialogAnswerer.h"
#include "tests/support/OpenedUrls.h"
#include "tools/LassoTool.h"
#include "tools/LineTool.h"
#include "tools/MagicWandTool.h"
#include "tools/MarkerTool.h"
#include "tools/MoveTool.h"
#include "tools/PolygonalLassoTool.h"
#include "view/MainView.h"
#include "widgets/SliderSpinBox.h"

#include <QAction>
#include <QActionGroup>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressDialog>
#include <QProxyStyle>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <memory>

namespace {

// Writes a uniformly filled RGB image, 200 x 100 unless given otherwise, and returns its path. The
// format follows the ".png" suffix.
QString writePhoto(const QTemporaryDir &dir, const QString &name, const QSize &size = QSize(200, 100),
                   QRgb color = 0xFF808080)
{
    QImage photo(size, QImage::Format_RGB32);
    photo.fill(color);
    const QString path = dir.filePath(name);
    photo.save(path);
    return path;
}

// Lists every action of the menu in order, with "|" for separators, so a menu's layout compares as
// a single string list.
QStringList visibleActionTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *action : menu->actions())
        texts << (action->isSeparator() ? QStringLiteral("|") : action->text());
    return texts;
}

QRgb pixel(const Layer *layer, int x, int y)
{
    return layer->image->pixel(x, y);
}

} // namespace

// Each test starts from fresh settings and a new folder. cleanup() deletes any window still alive
// before it drops them.
class MainWindowTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void constructionState();
    void constructionWritesBackOnlyAClampedTolerance_data();
    void constructionWritesBackOnlyAClampedTolerance();
    void storedMarkerSizeIsNotWrittenBack();
    void menusHoldTheirActionsInOrder();
    void toolBarsHoldNamedButtons();
    void updateActionsFollowsTheImage();
    void toolGroupRunsTheToolsSlotBeforeToolChanged();
    void modesShowTheirLayersAndColourTheTool();
    void eraserInDonorModeErasesTheDonor();
    void guideLinesKeepTheGuideLayerCurrent();
    void moveToolHidesModeAndSliders();
    void bracketKeysStepTheMarkerSizeOnlyWithTheMarker();
    void lettersReachTheirToolsFromEveryWidget_data();
    void lettersReachTheirToolsFromEveryWidget();
    void spinBoxKeepsItsDigitsAndPassesTheBrackets();
    void deleteKeysClearSelectionAndDonor();
    void spaceReleaseWithoutItsPressKeepsTheChosenTool();
    void controlEqualsZoomsIn();
    void largeToolBarMetricGivesLargeIcons_data();
    void largeToolBarMetricGivesLargeIcons();
    void zoomLabelAndZoomLimits_data();
    void zoomLabelAndZoomLimits();
    void maskAndDonorEnableTheirActions();
    void clearSelectionIsOneUndoStep();
    void clearLinesWithoutLinesPushesNothing();
    void closingAsksAfterStoringTheGeometry();
    void exitAsksTheSaveQuestion();
    void firstShowFitsTheImageOnce();
    void firstShowOpensTheWelcomeDialogWhileWanted();
    void helpActionsOpenTheMakersPages();

private:
    MainWindow *makeWindow();
    MainWindow *windowWithPhoto(const QSize &size = QSize(200, 100));
    MainWindow *activeWindowWithPhoto();

    std::unique_ptr<IsolatedSettings> settings;
    std::unique_ptr<QTemporaryDir> files;
    // A QPointer becomes null when the window deletes itself on close, which the closing tests
    // wait for.
    QPointer<MainWindow> window;
};

void MainWindowTest::initTestCase()
{
    Resources::initialise();
}

void MainWindowTest::init()
{
    settings = std::make_unique<IsolatedSettings>();
    files = std::make_unique<QTemporaryDir>();
    Settings::setShowWelcomeScreen(false);
}

void MainWindowTest::cleanup()
{
    delete window;
    files.reset();
    settings.reset();
}

MainWindow *MainWindowTest::makeWindow()
{
    // The window is stored in the QPointer, so cleanup() deletes it even when the test only holds
    // the raw pointer.
    window = new MainWindow;
    return window;
}

MainWindow *MainWindowTest::windowWithPhoto(const QSize &size)
{
    makeWindow();
    window->loadFile(writePhoto(*files, QStringLiteral("photo.png"), size));
    // One image pixel per widget pixel, from the view's corner.
    window->view->zoom = 1.0f;
    window->view->offset = QPointF();
    return window;
}

MainWindow *MainWindowTest::activeWindowWithPhoto()
{
    MainWindow *w = windowWithPhoto();
    w->show();
    w->activateWindow();
    // Returns null if the window never becomes active, so key tests fail at QVERIFY(w) instead of
    // sending keys to nothing.
    if (!QTest::qWaitForWindowActive(w))
        return nullptr;
    return w;
}

void MainWindowTest::constructionState()
{
    MainWindow *w = makeWindow();
    // firstShow stays set until the window is shown for the first time.
    QVERIFY(w->firstShow);
    QVERIFY(!w->worker);
    QVERIFY(!w->document);
    QVERIFY(!w->comparisonLayer);
    // Progress starts at 0 percent of level 0, out of one level.
    QCOMPARE(int(w->progress.percent), 0);
    QCOMPARE(int(w->progress.level), 0);
    QCOMPARE(int(w->progress.levelCount), 1);
    // The worker thread already runs after construction, although no worker object exists yet.
    QVERIFY(w->workerThread.isRunning());
    QVERIFY(w->testAttribute(Qt::WA_DeleteOnClose));
    QVERIFY(w->acceptDrops());
    QCOMPARE(w->contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(w->minimumSize(), QSize(950, 600));
    QCOMPARE(w->centralWidget(), w->view);
    QCOMPARE(w->view->backgroundRole(), QPalette::Base);
    // The window is not shown, so hasFocus() may be false while the focus widget is already the
    // view; either condition passes.
    QVERIFY(w->view->hasFocus() || w->focusWidget() == w->view);

    // Defaults: the marker tool in the mask colour at size 40 on a 1 to 500 slider, and wand
    // tolerance 30 on a slider up to 255.
    QCOMPARE(w->view->tool, static_cast<LayerTool *>(w->markerTool));
    QCOMPARE(w->markerTool->color, maskColor);
    QCOMPARE(w->markerTool->size, 40);
    QCOMPARE(w->magicWandTool->tolerance, 30);
    QCOMPARE(w->markerSizeBox->slider->value(), 40);
    QCOMPARE(w->markerSizeBox->slider->minimum(), 1);
    QCOMPARE(w->markerSizeBox->slider->maximum(), 500);
    QCOMPARE(w->toleranceBox->slider->maximum(), 255);
    QCOMPARE(w->markerSizeBox->label->text(), QStringLiteral("Marker\nSize"));

    QCOMPARE(w->progressDialog->labelText(), QStringLiteral("Filloraing..."));
    QCOMPARE(w->progressDialog->maximum(), 100);
    QVERIFY(!w->progressDialog->isVisible());
    // Reset at once: otherwise its own timer shows an empty dialog seconds after every start.
    for (const QTimer *timer : w->progressDialog->findChildren<QTimer *>())
        QVERIFY(!timer->isActive());
    QVERIFY(!(w->progressDialog->windowFlags() & Qt::WindowContextHelpButtonHint));
    // The progress dialog has a single button, Cancel.
    const auto buttons = w->progressDialog->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 1);
    QCOMPARE(buttons.first()->text(), QStringLiteral("Cancel"));

    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("Ready"));
    QVERIFY(w->zoomLabel->text().isEmpty());
    QVERIFY(w->markerAct->isChecked());
    QVERIFY(w->maskAct->isChecked());
    // A new window has nothing to undo, so Undo is disabled and its text has no step name.
    QVERIFY(!w->undoAct->isEnabled());
    QCOMPARE(w->undoAct->text(), QStringLiteral("Undo"));
    QVERIFY(w->windowFilePath().isEmpty());
    QVERIFY(!w->isWindowModified());
}

void MainWindowTest::constructionWritesBackOnlyAClampedTolerance_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QVariant>("storedAfter");

    // stored is written before construction, except the invalid QVariant. shown is the slider
    // value, and storedAfter is the stored value afterwards. For example, 300 is clamped to the
    // slider's 255 and written back, while -5 shows as the slider minimum 0 but stays stored.
    QTest::newRow("missing: the default is written") << QVariant() << 30 << QVariant(30);
    QTest::newRow("zero: nothing is written") << QVariant(0) << 0 << QVariant(0);
    QTest::newRow("negative: shown as 0, kept") << QVariant(-5) << 0 << QVariant(-5);
    QTest::newRow("inside the range") << QVariant(12) << 12 << QVariant(12);
    QTest::newRow("above the range: clamped") << QVariant(300) << 255 << QVariant(255);
}

void MainWindowTest::constructionWritesBackOnlyAClampedTolerance()
{
    QFETCH(QVariant, stored);
    QFETCH(int, shown);
    QFETCH(QVariant, storedAfter);
    if (stored.isValid())
        QSettings().setValue(Settings::magicWandToleranceKey, stored);

    MainWindow *w = makeWindow();
    QCOMPARE(w->toleranceBox->slider->value(), shown);
    QCOMPARE(QSettings().value(Settings::magicWandToleranceKey).toInt(), storedAfter.toInt());
    // The tool's tolerance is asserted only when the shown value is nonzero, so the zero and
    // negative rows leave it unchecked.
    if (shown != 0)
        QCOMPARE(w->magicWandTool->tolerance, shown);
}

void MainWindowTest::storedMarkerSizeIsNotWrittenBack()
{
    // A stored size is read into both the tool and the slider.
    QSettings().setValue(Settings::markerSizeKey, 120);
    MainWindow *w = makeWindow();
    QCOMPARE(w->markerTool->size, 120);
    QCOMPARE(w->markerSizeBox->slider->value(), 120);

    // With the key removed, a fresh window uses its default size without writing it back, unlike
    // the tolerance default.
    QSettings().remove(Settings::markerSizeKey);
    delete w;
    makeWindow();
    QVERIFY(!QSettings().contains(Settings::markerSizeKey));
}

void MainWindowTest::menusHoldTheirActionsInOrder()
{
    MainWindow *w = makeWindow();
    const QList<QAction *> top = w->menuBar()->actions();
    QStringList titles;
    for (const QAction *action : top)
        titles << (action->isSeparator() ? QStringLiteral("|") : action->text());
    // A separator sits between View and Help in the menu bar.
    QCOMPARE(titles, (QStringList{"File", "Edit", "View", "|", "Help"}));

    QCOMPARE(visibleActionTexts(w->fileMenu),
             (QStringList{"Open...", "Save", "Save As...", "|", "Recent Files", "|", "Close", "Exit"}));
    QCOMPARE(visibleActionTexts(w->editMenu),
             (QStringList{"Undo", "Redo", "|", "Copy to Clipboard", "Paste from Clipboard", "|", "Fillora",
                          "Clear Selection", "Clear Donor", "|", "Load Mask", "Save Mask", "|", "Preferences"}));
    QCOMPARE(visibleActionTexts(w->viewMenu),
             (QStringList{"Zoom In", "Zoom Out", "Normal View", "Zoom to Fit", "|"}));
    QCOMPARE(visibleActionTexts(w->helpMenu), (QStringList{"About", "Facebook", "Twitter", "Welcome", "Help"}));
    QCOMPARE(w->recentFilesMenu->actions().size(), 7);   // five entries, a separator, Clear List

    QCOMPARE(w->filloraAct->iconText(), QStringLiteral("Erase"));
    QCOMPARE(w->filloraAct->statusTip(), QStringLiteral("Start Restoration Process"));
    // Shift+Delete clears the donor, the platform Delete sequence clears the selection, and M
    // picks the marker.
    QCOMPARE(w->clearDonorAct->shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    QCOMPARE(w->clearAllAct->shortcut(), QKeySequence(QKeySequence::Delete));
    QCOMPARE(w->markerAct->shortcut(), QKeySequence(Qt::Key_M));
    // QuitRole lets Qt place Exit where the platform expects a quit item.
    QCOMPARE(w->exitAct->menuRole(), QAction::QuitRole);

    // The group is exclusive, so checking any tool unchecks the one checked before.
    QCOMPARE(w->toolGroup->actions(),
             (QList<QAction *>{w->markerAct, w->lassoAct, w->polygonAct, w->magicWandAct, w->eraserAct,
                               w->lineAct, w->moveAct}));
    QVERIFY(w->toolGroup->isExclusive());
    QCOMPARE(w->modeGroup->actions(), (QList<QAction *>{w->maskAct, w->donorAct}));
}

void MainWindowTest::toolBarsHoldNamedButtons()
{
    MainWindow *w = makeWindow();
    QCOMPARE(w->fileToolBar->windowTitle(), QStringLiteral("File"));
    QCOMPARE(w->fileToolBar->iconSize(), QSize(32, 32));
    QCOMPARE(w->fileToolBar->actions().size(), 3);
    QVERIFY(!w->fileToolBar->isMovable());
    QCOMPARE(w->viewOriginalButton->parentWidget(), w->fileToolBar);
    QVERIFY(!w->viewOriginalButton->isEnabled());
    QCOMPARE(w->viewOriginalButton->toolTip(), QStringLiteral("View Original"));

    QCOMPARE(w->toolBarArea(w->toolsToolBar), Qt::LeftToolBarArea);
    QCOMPARE(w->toolBarArea(w->modeToolBar), Qt::LeftToolBarArea);
    QVERIFY(w->toolsToolBar->windowTitle().isEmpty());

    // Each button is looked up by object name. QVERIFY2 reports the missing name.
    const QStringList names = {"undoBtn", "redoBtn", "zoomInBtn", "zoomOutBtn", "normalSizeBtn", "zoomToFitBtn",
                               "filloraBtn", "clearBtn", "helpBtn", "markerBtn", "lassoBtn", "polygonalLassoBtn",
                               "magicWandBtn", "eraserBtn", "lineBtn", "moveBtn", "maskBtn", "donorBtn"};
    for (const QString &name : names)
        QVERIFY2(w->findChild<QToolButton *>(name), qPrintable(name));

    auto *fill = w->findChild<QToolButton *>(QStringLiteral("filloraBtn"));
    QCOMPARE(fill->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    auto *line = w->findChild<QToolButton *>(QStringLiteral("lineBtn"));
    // The line button opens a menu holding only Clear Lines from its arrow, while its main part
    // picks the tool.
    QCOMPARE(line->popupMode(), QToolButton::MenuButtonPopup);
    QCOMPARE(line->menu()->actions(), (QList<QAction *>{w->clearLinesAct}));
}

void MainWindowTest::updateActionsFollowsTheImage()
{
    MainWindow *w = makeWindow();
    // Actions that need an image and actions that need strokes start disabled. The ones listed
    // next stay enabled without an image.
    const QList<QAction *> needImage = {w->copyAct, w->closeAct, w->zoomInAct, w->zoomOutAct, w->zoomToFitAct,
                                        w->normalSizeAct, w->saveAct, w->saveAsAct, w->loadMaskAct};
    const QList<QAction *> needStrokes = {w->saveMaskAct, w->filloraAct, w->clearAllAct, w->clearDonorAct};
    for (QAction *action : needImage + needStrokes)
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    for (QAction *action : {w->openAct, w->pasteAct, w->preferencesAct, w->exitAct, w->aboutAct, w->helpAct})
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    // Without an image, the tool, mode and slider bars and the zoom label are hidden.
    for (QToolBar *bar : {w->toolsToolBar, w->modeToolBar, w->markerToolBar, w->magicWandToolBar})
        QVERIFY(bar->isHidden());
    QVERIFY(w->zoomLabel->isHidden());

    w->loadFile(writePhoto(*files, QStringLiteral("photo.png")));
    QVERIFY(w->document);
    for (QAction *action : needImage)
        QVERIFY2(action->isEnabled(), qPrintable(action->text()));
    for (QAction *action : needStrokes)
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    QVERIFY(w->viewOriginalButton->isEnabled());
    QVERIFY(!w->toolsToolBar->isHidden());
    QVERIFY(!w->modeToolBar->isHidden());
    QVERIFY(!w->markerToolBar->isHidden());   // the marker is selected on loading
    QVERIFY(w->magicWandToolBar->isHidden());
    QVERIFY(!w->zoomLabel->isHidden());
    // The status message reports the loaded image's size.
    QCOMPARE(w->statusBar()->currentMessage(), QStringLiteral("File loaded 200x100"));

    // Strokes enable their actions; closing returns everything to the no-image state.
    w->view->zoom = 1.0f;
    w->view->offset = QPointF();
    // A mask stroke across the middle of the photo enables the fill.
    InputEvents::drag(w->view, {QPointF(50, 50), QPointF(60, 50)});
    QVERIFY(w->filloraAct->isEnabled());
    // closeImage() reports success here, and everything returns to the no-image state.
    QVERIFY(w->closeImage());
    QVERIFY(!w->document);
    for (QAction *action : needImage + needStrokes)
        QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
    QVERIFY(w->toolsToolBar->isHidden());
    QVERIFY(w->modeToolBar->isHidden());
    QVERIFY(w->markerToolBar->isHidden());
    QVERIFY(w->windowFilePath().isEmpty());
}

void MainWindowTest::toolGroupRunsTheToolsSlotBeforeToolChanged()
{
    MainWindow *w = windowWithPhoto();
    // toolChanged() picks the slider bar from the view's current tool, so the bar
    // shows only if the tool's own slot ran first.
    w->magicWandAct->trigger();
    // Choosing the wand unchecks the marker, shows the wand's slider bar and hides the marker's.
    QCOMPARE(w->view->tool, static_cast<LayerTool *>(w->magicWandTool));
    QVERIFY(!w->markerAct->isChecked());
    QVERIFY(!w->magicWandToolBar->isHidden());
    QVERIFY(w->markerToolBar->isHidden());

    w->lassoAct->trigger();
    // The lasso has no slider bar, so both slider bars hide while the mode bar stays.
    QCOMPARE(w->view->tool, static_cast<LayerTool *>(w->lassoTool));
    QVERIFY(w->magicWandToolBar->isHidden());
    QVERIFY(w->markerToolBar->isHidden());
    QVERIFY(!w->modeToolBar->isHidden());

    // Choosing the checked tool again keeps it checked.
    w->lassoAct->trigger();
    QVERIFY(w->lassoAct->isChecked());

    w->polygonAct->trigger();
    QCOMPARE(w->view->tool, static_cast<LayerTool *>(w->polygonalLassoTool));
    w->markerAct->trigger();
    QCOMPARE(w->view->tool, static_cast<LayerTool *>(w->markerTool));
    QVERIFY(!w->markerToolBar->isHidden());
}

void MainWindowTest::modesShowTheirLayersAndColourTheTool()
{
    MainWindow *w = windowWithPhoto();
    Document *doc = w->document;
    // After loading, the mask layer is current and the only visible one of the three.
    QCOMPARE(w->view->currentLayer, static_cast<Layer *>(doc->mask));
    QVERIFY(!doc->donor->visible);
    QVERIFY(!doc->guides->visible);
    QVERIFY(doc->mask->visible);

    // Donor mode hides nothing else but shows the donor layer, makes it current and recolours the
    // marker.
    w->donorAct->trigger();
    QVERIFY(!w->maskAct->isChecked());
    QCOMPARE(w->view->currentLayer, static_cast<Layer *>(doc->donor));
    QVERIFY(doc->donor->visible);
    QVERIFY(!doc->guides->visible);
    QCOMPARE(w->markerTool->color, donorColor);

    // A tool chosen in donor mode paints green.
    w->lassoAct->trigger();
    QCOMPARE(w->lassoTool->color, donorColor);
    QCOMPARE(w->view->currentLayer, static_cast<Layer *>(doc->donor));

    // Back in mask mode, the lasso takes the mask colour and the donor layer hides again.
    w->maskAct->trigger();
    QCOMPARE(w->view->currentLayer, static_cast<Layer *>(doc->mask));
    QCOMPARE(w->lassoTool->color, maskColor);
    QVERIFY(!doc->donor->visible);
}

void MainWindowTest::eraserInDonorModeErasesTheDonor()
{
    MainWindow *w = windowWithPhoto();
    Document *doc = w->document;
    w->donorAct->trigger();
    // A horizontal donor stroke along y = 50 from x = 20 to x = 180.
    InputEvents::drag(w->view, {QPointF(20, 50), QPointF(180, 50)});
    QCOMPARE(pixel(doc->donor, 100, 50), donorColor);

    // The eraser reuses the marker tool and its slider bar, with the eraser colour.
    w->eraserAct->trigger();
    QCOMPARE(w->view->tool, static_cast<LayerTool *>(w->markerTool));
    QCOMPARE(w->markerTool->color, eraserColor);
    QVERIFY(!w->markerToolBar->isHidden());
    // A vertical erase at x = 100 clears the crossing point, while x = 30, away from it, keeps the
    // donor colour.
    InputEvents::drag(w->view, {QPointF(100, 20), QPointF(100, 80)});
    QCOMPARE(qAlpha(pixel(doc->donor, 100, 50)), 0);
    QCOMPARE(pixel(doc->donor, 30, 50), donorColor);

    // Switching modes keeps the eraser; the marker paints the mode's colour again.
    w->maskAct->trigger();
    // Switching modes keeps the eraser colour on the marker tool.
    QCOMPARE(w->markerTool->color, eraserColor);
    w->donorAct->trigger();
    w->markerAct->trigger();
    QCOMPARE(w->markerTool->color, donorColor);
    InputEvents::drag(w->view, {QPointF(100, 20), QPointF(100, 80)});
    // The marker paints over the erased gap in donor colour again.
    QCOMPARE(pixel(doc->donor, 100, 50), donorColor);
}

void MainWindowTest::guideLinesKeepTheGuideLayerCurrent()
{
    MainWindow *w = windowWithPhoto();
    Document *doc = w->document;
    w->donorAct->trigger();
    // The line tool makes the guide layer current even in donor mode, shows it, hides the donor
    // layer, and hides the mode and both slider bars.
    w->lineAct->trigger();
    QCOMPARE(w->view->tool, static_cast<LayerTool *>(w->lineTool));
    QCOMPARE(w->view->currentLayer, static_cast<Layer *>(doc->guides));
    QVERIFY(doc->guides->visible);
    QVERIFY(!doc->donor->visible);
    QVERIFY(w->modeToolBar->isHidden());
    QVERIFY(w->markerToolBar->isHidden());
    QVERIFY(w->magicWandToolBar->isHidden());

    // The lasso returns to the donor layer, which is the current mode's layer, and hides the
    // guides.
    w->lassoAct->trigger();
    QCOMPARE(w->view->currentLayer, static_cast<Layer *>(doc->donor));
    QVERIFY(!doc->guides->visible);
    QVERIFY(!w->modeToolBar->isHidden());
}

void MainWindowTest::moveToolHidesModeAndSliders()
{
    MainWindow *w = windowWithPhoto();
    w->lineAct->trigger();
    w->moveAct->trigger();
    QCOMPARE(w->view->tool, static_cast<LayerTool *>(w->view->moveTool));
    // Nothing to go back to: a Space release without its press keeps the move tool.
    QVERIFY(!w->view->savedTool);
    // After the line tool, the move tool makes the mask layer current again and hides the guides
    // and all three bars.
    QCOMPARE(w->view->currentLayer, static_cast<Layer *>(w->document->mask));
    QVERIFY(!w->document->guides->visible);
    QVERIFY(w->modeToolBar->isHidden());
    QVERIFY(w->markerToolBar->isHidden());
    QVERIFY(w->magicWandToolBar->isHidden());
}

void MainWindowTest::bracketKeysStepTheMarkerSizeOnlyWithTheMarker()
{
    // A stored size of 495 means one ] step of 10 would give 505, which is clamped to the maximum
    // of 500.
    QSettings().setValue(Settings::markerSizeKey, 495);
    MainWindow *w = windowWithPhoto();
    w->show();
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w));

    QTest::keyClick(w->view, Qt::Key_BracketRight);
    QCOMPARE(w->markerTool->size, 500);
    // The new size is written to the settings.
    QCOMPARE(Settings::value(Settings::markerSizeKey, 0).toInt(), 500);

    // At the limit nothing changes and nothing is written.
    QSettings().setValue(Settings::markerSizeKey, 1234);
    QTest::keyClick(w->view, Qt::Key_BracketRight);
    QCOMPARE(w->markerTool->size, 500);
    // The stored value 1234 stays in place, which shows that no write happened at the limit.
    QCOMPARE(QSettings().value(Settings::markerSizeKey).toInt(), 1234);

    // From 5, [ gives 5 - 10, which is clamped to the minimum of 1.
    w->markerSizeBox->slider->setValue(5);
    QTest::keyClick(w->markerSizeBox->slider, Qt::Key_BracketLeft);   // another widget of the window
    QCOMPARE(w->markerTool->size, 1);

    // With the lasso chosen, ] leaves the size alone.
    w->lassoAct->trigger();
    QTest::keyClick(w->view, Qt::Key_BracketRight);
    QCOMPARE(w->markerSizeBox->slider->value(), 1);

    // The eraser is the marker too.
    w->eraserAct->trigger();
    QTest::keyClick(w->view, Qt::Key_BracketRight);
    // With the eraser, 1 + 10 gives 11.
    QCOMPARE(w->markerTool->size, 11);
}

void MainWindowTest::lettersReachTheirToolsFromEveryWidget_data()
{
    QTest::addColumn<QString>("focus");   // "canvas", "size" or "tolerance" (its spin box)
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("checked");   // the action's object name

    QTest::newRow("L on the canvas") << "canvas" << int(Qt::Key_L) << "lassoAct";
    QTest::newRow("G on the canvas") << "canvas" << int(Qt::Key_G) << "donorAct";
    QTest::newRow("L in the size box") << "size" << int(Qt::Key_L) << "lassoAct";
    QTest::newRow("P in the size box") << "size" << int(Qt::Key_P) << "polygonAct";
    QTest::newRow("W in the size box") << "size" << int(Qt::Key_W) << "magicWandAct";
    QTest::newRow("E in the size box") << "size" << int(Qt::Key_E) << "eraserAct";
    QTest::newRow("G in the size box") << "size" << int(Qt::Key_G) << "donorAct";
    QTest::newRow("M in the tolerance box") << "tolerance" << int(Qt::Key_M) << "markerAct";
}

void MainWindowTest::lettersReachTheirToolsFromEveryWidget()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(QString, checked);

    MainWindow *w = activeWindowWithPhoto();
    QVERIFY(w);
    const QMap<QString, QAction *> actions = {
        {"lassoAct", w->lassoAct}, {"polygonAct", w->polygonAct}, {"magicWandAct", w->magicWandAct},
        {"eraserAct", w->eraserAct}, {"donorAct", w->donorAct}, {"markerAct", w->markerAct},
    };
    // The wand is chosen first for the tolerance row, because its slider bar is hidden otherwise.
    QWidget *target = w->view;
    if (focus == QLatin1String("size")) {
        target = w->markerSizeBox->spinBox;
    } else if (focus == QLatin1String("tolerance")) {
        w->magicWandAct->trigger();
        target = w->toleranceBox->spinBox;
    }
    target->setFocus();
    QVERIFY(target->hasFocus());
    // The size box text is compared after the key, so a letter must pick its tool without being
    // typed into the spin box.
    const QString text = w->markerSizeBox->spinBox->text();

    QTest::keyClick(target, Qt::Key(key));
    QVERIFY(actions.value(checked)->isChecked());
    QCOMPARE(w->markerSizeBox->spinBox->text(), text);
}

void MainWindowTest::spinBoxKeepsItsDigitsAndPassesTheBrackets()
{
    MainWindow *w = activeWindowWithPhoto();
    QVERIFY(w);
    QSpinBox *box = w->markerSizeBox->spinBox;
    box->setFocus();
    box->selectAll();
    // The typed value is committed by Enter and reaches the marker tool.
    QTest::keyClicks(box, QStringLiteral("75"));
    QTest::keyClick(box, Qt::Key_Enter);
    QCOMPARE(w->markerTool->size, 75);

    // Brackets typed in the spin box still step the size by 10: 75 to 85, then two steps down to
    // 65, and the box shows the same value.
    QTest::keyClick(box, Qt::Key_BracketRight);
    QCOMPARE(w->markerTool->size, 85);
    QTest::keyClick(box, Qt::Key_BracketLeft);
    QTest::keyClick(box, Qt::Key_BracketLeft);
    QCOMPARE(w->markerTool->size, 65);
    QCOMPARE(box->value(), 65);
}

void MainWindowTest::deleteKeysClearSelectionAndDonor()
{
    MainWindow *w = activeWindowWithPhoto();
    QVERIFY(w);
    Document *doc = w->document;
    InputEvents::drag(w->view, {QPointF(100, 50), QPointF(120, 50)});
    QVERIFY(doc->donor->bounds.isValid());   // the automatic rectangle
    const int steps = doc->undoStack.count();

    // Shift+Delete clears only the donor, while the mask keeps its bounds.
    QTest::keyClick(w->view, Qt::Key_Delete, Qt::ShiftModifier);
    QVERIFY(!doc->donor->bounds.isValid());
    QVERIFY(doc->mask->bounds.isValid());
    QTest::keyClick(w->view, Qt::Key_Delete);
    QVERIFY(!doc->mask->bounds.isValid());
    // Each Delete key that did something adds one undo step.
    QCOMPARE(doc->undoStack.count(), steps + 2);

    // Disabled, the keys do nothing.
    QTest::keyClick(w->view, Qt::Key_Delete);
    QTest::keyClick(w->view, Qt::Key_Delete, Qt::ShiftModifier);
    QCOMPARE(doc->undoStack.count(), steps + 2);
}

void MainWindowTest::spaceReleaseWithoutItsPressKeepsTheChosenTool()
{
    MainWindow *w = activeWindowWithPhoto();
    QVERIFY(w);
    // Choosing move and then lasso leaves no pan under way, so a stray Space release must not
    // switch anything.
    w->moveAct->trigger();
    w->lassoAct->trigger();
    QTest::keyRelease(w->view, Qt::Key_Space);
    QCOMPARE(w->view->tool, static_cast<LayerTool *>(w->lassoTool));

    // A tool chosen during a pan stays when the pan ends.
    QTest::keyPress(w->view, Qt::Key_Space);
    // Holding Space switches to the move tool for the pan.
    QCOMPARE(w->view->tool, static_cast<LayerTool *>(w->view->moveTool));
    // P during the pan picks the polygonal lasso, and releasing Space keeps it instead of the tool
    // from before the pan.
    QTest::keyClick(w->view, Qt::Key_P);
    QTest::keyRelease(w->view, Qt::Key_Space);
    QCOMPARE(w->view->tool, static_cast<LayerTool *>(w->polygonalLassoTool));
    QVERIFY(w->polygonAct->isChecked());

    // A plain pan still returns to its tool.
    QTest::keyPress(w->view, Qt::Key_Space);
    QTest::keyRelease(w->view, Qt::Key_Space);
    QCOMPARE(w->view->tool, static_cast<LayerTool *>(w->polygonalLassoTool));
}

void MainWindowTest::controlEqualsZoomsIn()
{
    MainWindow *w = activeWindowWithPhoto();
    QVERIFY(w);
    const float zoom = w->view->zoom;
    // Ctrl+= zooms in, and the platform ZoomIn sequence is among the action's shortcuts too.
    QTest::keyClick(w->view, Qt::Key_Equal, Qt::ControlModifier);
    QVERIFY(w->view->zoom > zoom);
    QVERIFY(w->zoomInAct->shortcuts().contains(QKeySequence(QKeySequence::ZoomIn)));
}

namespace {

// A style whose tool bars ask for icons of the given size.
class ToolBarIconStyle : public QProxyStyle
{
public:
    // Built on Fusion, so only the tool bar icon size differs from a plain style.
    explicit ToolBarIconStyle(int size)
        : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
        , size(size)
    {
    }

    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_ToolBarIconSize)
            return size;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int size;
};

} // namespace

void MainWindowTest::largeToolBarMetricGivesLargeIcons_data()
{
    QTest::addColumn<int>("metric");
    QTest::addColumn<int>("icons");

    // A metric up to 48 gives 32-pixel icons, and anything above 48 gives 64: 49, for example,
    // already gives 64.
    QTest::newRow("48: small") << 48 << 32;
    QTest::newRow("49: large") << 49 << 64;
    QTest::newRow("96: large") << 96 << 64;
}

void MainWindowTest::largeToolBarMetricGivesLargeIcons()
{
    QFETCH(int, metric);
    QFETCH(int, icons);

    // The style name is saved, and the sizes are gathered before any QCOMPARE, so the original
    // style is restored even when a comparison fails.
    const QString styleName = QApplication::style()->objectName();
    QApplication::setStyle(new ToolBarIconStyle(metric));
    MainWindow *w = makeWindow();
    const QList<QToolBar *> sized = {w->fileToolBar, w->editToolBar, w->viewToolBar, w->filloraToolBar,
                                     w->helpToolBar, w->toolsToolBar, w->modeToolBar};
    QList<QSize> sizes;
    for (const QToolBar *bar : sized)
        sizes << bar->iconSize();
    const QSize markerBarSize = w->markerToolBar->iconSize();
    delete w;
    QApplication::setStyle(QStyleFactory::create(styleName));

    for (const QSize &size : qAsConst(sizes))
        QCOMPARE(size, QSize(icons, icons));
    QCOMPARE(markerBarSize, QSize(metric, metric));   // keeps the style's size
}

void MainWindowTest::zoomLabelAndZoomLimits_data()
{
    QTest::addColumn<float>("zoom");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("zoomIn");
    QTest::addColumn<bool>("zoomOut");
    QTest::addColumn<bool>("normal");

    // The label shows zoom times 100, truncated: 0.0625 gives 6.25 and so "6%", and 0.419 gives
    // "41%". Zoom In is disabled at 16, Zoom Out at 0.0625, and Normal View only at 1.
    QTest::newRow("smallest") << 0.0625f << "6%" << true << false << true;
    QTest::newRow("largest") << 16.0f << "1600%" << false << true << true;
    QTest::newRow("one to one") << 1.0f << "100%" << true << true << false;
    QTest::newRow("truncated, not rounded") << 0.419f << "41%" << true << true << true;
}

void MainWindowTest::zoomLabelAndZoomLimits()
{
    QFETCH(float, zoom);
    QFETCH(QString, label);
    QFETCH(bool, zoomIn);
    QFETCH(bool, zoomOut);
    QFETCH(bool, normal);

    MainWindow *w = windowWithPhoto();
    // Starting at 2 makes each row's zoom a change from the current one.
    w->view->zoom = 2.0f;
    w->view->setZoomFactor(zoom, QPoint());
    QCOMPARE(w->zoomLabel->text(), label);
    QCOMPARE(w->zoomInAct->isEnabled(), zoomIn);
    QCOMPARE(w->zoomOutAct->isEnabled(), zoomOut);
    QCOMPARE(w->normalSizeAct->isEnabled(), normal);
}

void MainWindowTest::maskAndDonorEnableTheirActions()
{
    MainWindow *w = windowWithPhoto();
    // A donor stroke alone.
    w->donorAct->trigger();
    InputEvents::drag(w->view, {QPointF(20, 20), QPointF(30, 20)});
    QVERIFY(w->clearDonorAct->isEnabled());
    QVERIFY(w->clearAllAct->isEnabled());
    QVERIFY(!w->saveMaskAct->isEnabled());
    QVERIFY(!w->filloraAct->isEnabled());

    // A mask stroke adds the rest.
    w->maskAct->trigger();
    InputEvents::drag(w->view, {QPointF(100, 50), QPointF(120, 50)});
    QVERIFY(w->saveMaskAct->isEnabled());
    QVERIFY(w->filloraAct->isEnabled());

    // The fill needs the donor as well as the mask.
    w->clearDonorAct->trigger();
    // Clearing the donor keeps the mask bounds, yet the fill is disabled without a donor, while
    // Save Mask and Clear All stay enabled.
    QVERIFY(w->document->mask->bounds.isValid());
    QVERIFY(!w->filloraAct->isEnabled());
    QVERIFY(w->saveMaskAct->isEnabled());
    QVERIFY(w->clearAllAct->isEnabled());
}

void MainWindowTest::clearSelectionIsOneUndoStep()
{
    MainWindow *w = windowWithPhoto();
    Document *doc = w->document;
    InputEvents::drag(w->view, {QPointF(100, 50), QPointF(120, 50)});
    w->donorAct->trigger();
    InputEvents::drag(w->view, {QPointF(20, 20), QPointF(30, 20)});
    doc->undoStack.push(new QUndoCommand);   // stands in for any earlier step
    doc->guides->setLines({QLine(0, 0, 50, 50)});
    // Counted after the extra step, so the clear must add exactly one more.
    const int before = doc->undoStack.count();

    // One step clears the mask, the donor and the guide lines together and disables the fill and
    // Clear All.
    w->clearAllAct->trigger();
    QCOMPARE(doc->undoStack.count(), before + 1);
    QVERIFY(!doc->mask->bounds.isValid());
    QVERIFY(!doc->donor->bounds.isValid());
    QVERIFY(doc->guides->lines.isEmpty());
    QVERIFY(!w->filloraAct->isEnabled());
    QVERIFY(!w->clearAllAct->isEnabled());

    // A single undo restores all three, and with them the fill.
    doc->undoStack.undo();
    QVERIFY(doc->mask->bounds.isValid());
    QVERIFY(doc->donor->bounds.isValid());
    QCOMPARE(doc->guides->lines.size(), 1);
    QVERIFY(w->filloraAct->isEnabled());

    // With only a donor stroke the step clears only the donor.
    doc->undoStack.redo();
    // After redo everything is clear. A new donor stroke cleared and undone brings back the donor
    // only, and no mask.
    w->donorAct->trigger();
    InputEvents::drag(w->view, {QPointF(20, 20), QPointF(30, 20)});
    w->clearAllAct->trigger();
    doc->undoStack.undo();
    QVERIFY(!doc->mask->bounds.isValid());
    QVERIFY(doc->donor->bounds.isValid());
}

void MainWindowTest::clearLinesWithoutLinesPushesNothing()
{
    MainWindow *w = windowWithPhoto();
    const int before = w->document->undoStack.count();
    // Clearing with no lines pushes no step; with one line it pushes one and empties the list.
    w->clearLinesAct->trigger();
    QCOMPARE(w->document->undoStack.count(), before);
    w->document->guides->setLines({QLine(0, 0, 10, 10)});
    w->clearLinesAct->trigger();
    QCOMPARE(w->document->undoStack.count(), before + 1);
    QVERIFY(w->document->guides->lines.isEmpty());
}

void MainWindowTest::closingAsksAfterStoringTheGeometry()
{
    MainWindow *w = windowWithPhoto();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // A modified window makes close() ask the save question first.
    w->setWindowModified(true);

    ModalDialogAnswerer answerer;
    answerer.clickButton(QStringLiteral("Cancel"));
    // Cancel refuses the close, yet the geometry has already been stored.
    QVERIFY(!w->close());
    QVERIFY(answerer.answered());
    QVERIFY(w->isVisible());
    QVERIFY(!Settings::mainWindowGeometry().isEmpty());

    // Escape counts like Cancel: the user's work is not thrown away.
    answerer.pressEscape();
    QVERIFY(!w->close());
    QVERIFY(w->isVisible());

    // With No, the change is discarded and the close is accepted. The deletion happens later, so
    // QTRY waits for the QPointer to become null.
    answerer.clickButton(QStringLiteral("No"));
    QVERIFY(w->close());
    QTRY_VERIFY(!window);   // deleted once the close was accepted
}

void MainWindowTest::exitAsksTheSaveQuestion()
{
    MainWindow *w = windowWithPhoto();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->setWindowModified(true);

    ModalDialogAnswerer answerer;
    // Only the save question box is answered, so any other dialog is left alone.
    answerer.onlyFor("MessageDlg");
    answerer.clickButton(QStringLiteral("Cancel"));
    w->exitAct->trigger();
    QVERIFY(answerer.answered());
    QVERIFY(w->isVisible());
    // Cancel keeps both the window and its document.
    QVERIFY(w->document);

    answerer.clickButton(QStringLiteral("No"));
    w->exitAct->trigger();
    QVERIFY(answerer.answered());
    QTRY_VERIFY(!window);
}

void MainWindowTest::firstShowFitsTheImageOnce()
{
    // A 4000 x 3000 photo is larger than the window, so the fit on first show must zoom below 1.
    MainWindow *w = windowWithPhoto(QSize(4000, 3000));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QVERIFY(!w->firstShow);
    // The fit may come after the show returns, so QTRY waits for it.
    QTRY_VERIFY(w->view->zoom < 1.0f);
    const float fitted = w->view->zoom;

    // A zoom of 2 set by hand must survive minimising and restoring. The 700 ms wait gives any
    // second fit time to show up.
    w->view->setZoomFactor(2.0f, QPoint());
    w->showMinimized();
    w->showNormal();
    QTest::qWait(700);
    QCOMPARE(w->view->zoom, 2.0f);
    QVERIFY(fitted > 0.0f);
}

void MainWindowTest::firstShowOpensTheWelcomeDialogWhileWanted()
{
    Settings::setShowWelcomeScreen(true);
    MainWindow *w = makeWindow();
    bool welcomed = false;
    ModalDialogAnswerer answerer;
    // The answerer waits up to 3000 ms for the welcome dialog, answers only that dialog, and
    // records whether its parent is this window.
    answerer.setTimeout(3000);
    answerer.onlyFor("WelcomeDlg");
    answerer.pressEscape([&](QWidget *dialog) { welcomed = dialog->parentWidget() == w; });
    w->show();
    QTRY_VERIFY(answerer.answered());
    QVERIFY(welcomed);

    // Shown again after minimising: nothing is scheduled a second time.
    w->showMinimized();
    w->showNormal();
    // A fresh answer is armed, and the 800 ms wait must pass without the welcome dialog appearing
    // again.
    answerer.pressEscape();
    QTest::qWait(800);
    QVERIFY(!answerer.answered());
}

void MainWindowTest::helpActionsOpenTheMakersPages()
{
    // Captures the URLs the actions open, in trigger order.
    OpenedUrls opened;
    MainWindow *w = makeWindow();
    w->facebookAct->trigger();
    w->twitterAct->trigger();
    w->helpAct->trigger();
    // Three actions open three URLs: two by host, and the help page by path and query.
    QCOMPARE(opened.urls.size(), 3);
    QCOMPARE(opened.urls.at(0).host(), QStringLiteral("www.facebook.com"));
    QCOMPARE(opened.urls.at(1).host(), QStringLiteral("twitter.com"));
    QCOMPARE(opened.urls.at(2).path(), QStringLiteral("/tutorials.html"));
    QCOMPARE(opened.urls.at(2).query(), QStringLiteral("app=fillora&v=7"));
}

// QTEST_MAIN creates the QApplication that the windows, styles and key events need.
QTEST_MAIN(MainWindowTest)
#include "main_window_test.moc"
