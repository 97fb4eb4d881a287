#include "app/MainWindow.h"

#include "app/KeyboardReturn.h"
#include "app/WelcomeDlg.h"
#include "document/Document.h"
#include "document/Settings.h"
#include "engine/FilloraWorker.h"
#include "tools/LassoTool.h"
#include "tools/LineTool.h"
#include "tools/MagicWandTool.h"
#include "tools/MarkerTool.h"
#include "tools/PolygonalLassoTool.h"
#include "view/MainView.h"
#include "widgets/SliderSpinBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QLabel>
#include <QProgressDialog>
#include <QShortcut>
#include <QShowEvent>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>

MainWindow::MainWindow()
{
    connect(&progressTimer, &QTimer::timeout, this, &MainWindow::filloraProgress);
    setContextMenuPolicy(Qt::NoContextMenu);

    view = new MainView;
    view->setBackgroundRole(QPalette::Base);

    markerTool = new MarkerTool(view, savedMarkerSize());
    markerTool->setColor(maskColor);
    lineTool = new LineTool(view);
    magicWandTool = new MagicWandTool(view);
    magicWandTool->setTolerance(savedTolerance());
    // Shown once the click has returned, not inside the mouse handler.
    connect(magicWandTool, &MagicWandTool::error, this, &MainWindow::filloraError, Qt::QueuedConnection);
    lassoTool = new LassoTool(view);
    polygonalLassoTool = new PolygonalLassoTool(view);
    view->setTool(markerTool);

    setAttribute(Qt::WA_DeleteOnClose);
    createProgressDialog();
    setMinimumSize(950, 600);
    setCentralWidget(view);
    createControls();
    setAcceptDrops(true);

    createActions();
    readSettings();
    createMenus();
    createToolBars();
    letShortcutsThroughControls();
    createStatusBar();

    connect(view, &MainView::zoomFactorChanged, this, &MainWindow::zoomFactorChanged);
    connect(&undoGroup, &QUndoGroup::indexChanged, this, &MainWindow::keepStepOfUnreadSnapshot);
    setCurrentFile(QString());
    new KeyboardReturn(this);
    view->setFocus();
    updateActions();
    workerThread.start(QThread::InheritPriority);
}

MainWindow::~MainWindow()
{
    // Workers still running, abandoned or not, stop at the engine's next look at
    // their flag; their deferred deletion runs when the thread ends.
    for (FilloraWorker *w : qAsConst(liveWorkers)) {
        w->cancelled = true;
        w->deleteLater();
    }
    liveWorkers.clear();
    worker = nullptr;
    workerThread.quit();
    workerThread.wait();

    deleteDocument();
    view->setTool(nullptr);
    view->savedTool = nullptr;
    delete markerTool;
    delete lineTool;
    delete magicWandTool;
    delete lassoTool;
    delete polygonalLassoTool;
}

void MainWindow::createProgressDialog()
{
    progressDialog = new QProgressDialog(tr("Filloraing..."), tr("Cancel"), 0, 100, this);
    // Without this the dialog would show itself after its minimum duration.
    progressDialog->reset();
    progressDialog->setWindowFlags(progressDialog->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    connect(progressDialog, &QProgressDialog::canceled, this, &MainWindow::cancel);
}

void MainWindow::createControls()
{
    markerSizeBox = new SliderSpinBox(this);
    markerSizeBox->label->setText(tr("Marker\nSize"));
    markerSizeBox->spinBox->setRange(Settings::minMarkerSize, Settings::maxMarkerSize);
    markerSizeBox->slider->setRange(Settings::minMarkerSize, Settings::maxMarkerSize);
    // Set before connecting, so that start-up writes nothing back.
    markerSizeBox->slider->setValue(savedMarkerSize());
    connect(markerSizeBox, &SliderSpinBox::valueChanged, this, &MainWindow::setMarkerSize);

    auto *smaller = new QShortcut(QKeySequence(QStringLiteral("[")), this);
    connect(smaller, &QShortcut::activated, this, &MainWindow::decreaseMarkerSize);
    auto *larger = new QShortcut(QKeySequence(QStringLiteral("]")), this);
    connect(larger, &QShortcut::activated, this, &MainWindow::increaseMarkerSize);

    toleranceBox = new SliderSpinBox(this);
    toleranceBox->label->setText(tr("Tolerance"));
    toleranceBox->spinBox->setRange(Settings::minMagicWandTolerance, Settings::maxMagicWandTolerance);
    toleranceBox->slider->setRange(Settings::minMagicWandTolerance, Settings::maxMagicWandTolerance);
    // Connected first: a stored value the slider has to clamp is written back clamped.
    connect(toleranceBox, &SliderSpinBox::valueChanged, this, &MainWindow::setTolerance);
    toleranceBox->slider->setValue(savedTolerance());
}

void MainWindow::createStatusBar()
{
    zoomLabel = new QLabel(this);
    statusBar()->addPermanentWidget(zoomLabel, 0);
    statusBar()->showMessage(tr("Ready"));
}

void MainWindow::readSettings()
{
    restoreGeometry(Settings::mainWindowGeometry());
}

void MainWindow::writeSettings()
{
    Settings::setMainWindowGeometry(saveGeometry());
}

int MainWindow::savedMarkerSize()
{
    return Settings::markerSize();
}

int MainWindow::savedTolerance()
{
    return Settings::magicWandTolerance();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!firstShow)
        return;
    firstShow = false;
    QTimer::singleShot(500, view, &MainView::zoomToFit);
    if (WelcomeDlg::showOnStartup())
        QTimer::singleShot(500, this, &MainWindow::welcome);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // The geometry is kept even when the user then cancels the close.
    writeSettings();
    if (maybeSave())
        event->accept();
    else
        event->ignore();
}

void MainWindow::closeWithoutSaveQuestion()
{
    askBeforeClosing = false;
    closeModalDialogs();
    QApplication::closeAllWindows();
}

void MainWindow::closeModalDialogs()
{
    // Innermost first: each dialog's exec() returns once control gets back to
    // it, and the code that asked learns from askBeforeClosing to give up.
    QWidget *refused = nullptr;
    while (QWidget *dialog = QApplication::activeModalWidget()) {
        if (dialog == refused) {
            // A box without a button for "no" ignores its close button.
            dialog->hide();
            if (QApplication::activeModalWidget() == dialog)
                return;
            continue;
        }
        if (!dialog->close() || dialog->isVisible())
            refused = dialog;
    }
}
