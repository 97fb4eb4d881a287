// The window's commands: actions, their groups, the menus and the tool bars,
// and which of them an open image enables.
#include "app/MainWindow.h"

#include "app/ShortcutPassage.h"
#include "document/Document.h"
#include "document/ImageLayer.h"
#include "resources/Resources.h"
#include "view/MainView.h"
#include "widgets/SliderSpinBox.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// Gives parent ownership of the new action, so it is deleted with the window. Its status tip is
// what the status bar shows while the pointer rests on the action in a menu or tool bar.
QAction *makeAction(const QIcon &icon, const QString &text, const QString &statusTip, QObject *parent)
{
    auto *action = new QAction(icon, text, parent);
    action->setStatusTip(statusTip);
    return action;
}

// The variant without an icon, used for entries such as Save, Close or Clear Lines that appear
// only as menu text.
QAction *makeAction(const QString &text, const QString &statusTip, QObject *parent)
{
    auto *action = new QAction(text, parent);
    action->setStatusTip(statusTip);
    return action;
}

// Returns the same action, so that it can wrap makeAction() in one expression. Only maskAct and
// markerAct pass true. They start checked because the constructor starts with the marker tool and
// masking. The groups that make each set exclusive are built afterwards, in createGroups(), so no
// other action may start checked.
QAction *makeCheckable(QAction *action, bool checked = false)
{
    action->setCheckable(true);
    action->setChecked(checked);
    return action;
}

} // namespace

// The constructor calls this after the view and the slider boxes exist, because the view actions
// connect straight to the view's slots. It runs before createMenus(), createToolBars() and
// letShortcutsThroughControls(), which all use these pointers. createGroups() comes last because
// it collects actions that are already connected to their own slots.
void MainWindow::createActions()
{
    createFileActions();
    createEditActions();
    createViewActions();
    createHelpActions();
    createToolActions();
    createGroups();
}

void MainWindow::createFileActions()
{
    // Open takes the plain icon, since updateActions() never disables it: a file can be opened
    // with or without an image.
    openAct = makeAction(Resources::icon(QStringLiteral("open")), tr("Open..."), tr("Open an existing file"), this);
    openAct->setShortcut(QKeySequence::Open);
    connect(openAct, &QAction::triggered, this, &MainWindow::open);

    saveMaskAct = makeAction(tr("Save Mask"), tr("Save the mask to disk"), this);
    connect(saveMaskAct, &QAction::triggered, this, &MainWindow::saveMask);

    loadMaskAct = makeAction(tr("Load Mask"), tr("Load the mask from disk"), this);
    connect(loadMaskAct, &QAction::triggered, this, &MainWindow::loadMask);

    saveAct = makeAction(tr("Save"), tr("Save the image"), this);
    saveAct->setShortcut(QKeySequence::Save);
    connect(saveAct, &QAction::triggered, this, &MainWindow::save);

    // Every action here that has an icon and that updateActions() or the undo group can disable
    // takes iconWithDisabledTwin(). Actions that are never disabled, such as Open, Preferences or
    // Help, use icon().
    saveAsAct = makeAction(Resources::iconWithDisabledTwin(QStringLiteral("save")), tr("Save As..."),
                           tr("Save the image under a new name"), this);
    saveAsAct->setShortcut(QKeySequence::SaveAs);
    connect(saveAsAct, &QAction::triggered, this, &MainWindow::saveAs);

    closeAct = makeAction(tr("Close"), tr("Close this image"), this);
    closeAct->setShortcut(QKeySequence::Close);
    connect(closeAct, &QAction::triggered, this, &MainWindow::closeImage);

    exitAct = makeAction(tr("Exit"), tr("Exit the application"), this);
    exitAct->setShortcut(QKeySequence::Quit);
    // With QuitRole, Qt moves the entry to the application menu on macOS.
    exitAct->setMenuRole(QAction::QuitRole);
    // Exit closes every window rather than this one directly, so MainWindow::closeEvent() runs: it
    // saves the geometry and asks maybeSave(). A refused save question keeps the program open.
    connect(exitAct, &QAction::triggered, qApp, &QApplication::closeAllWindows);

    copyAct = makeAction(tr("Copy to Clipboard"), tr("Copy image to clipboard"), this);
    copyAct->setShortcut(QKeySequence::Copy);
    connect(copyAct, &QAction::triggered, this, &MainWindow::copyToClipboard);

    pasteAct = makeAction(tr("Paste from Clipboard"), tr("Load the image from clipboard"), this);
    pasteAct->setShortcut(QKeySequence::Paste);
    connect(pasteAct, &QAction::triggered, this, &MainWindow::openFromClipboard);

    // A fixed set of maxRecentFiles entries, made hidden. updateRecentFileActions() gives them
    // their texts and visibility once the menu holds them. All of them share openRecentFile().
    for (QAction *&recent : recentFileActs) {
        recent = new QAction(this);
        recent->setVisible(false);
        connect(recent, &QAction::triggered, this, &MainWindow::openRecentFile);
    }
    clearRecentFilesAct = new QAction(tr("Clear List"), this);
    connect(clearRecentFilesAct, &QAction::triggered, this, &MainWindow::clearRecentFilesList);
}

void MainWindow::createEditActions()
{
    // The group keeps their texts and enabled states in step with the active stack.
    undoAct = undoGroup.createUndoAction(this, tr("Undo"));
    // These two take only an icon, a shortcut and a tip here. updateActions() leaves them alone,
    // because the group enables them.
    undoAct->setIcon(Resources::iconWithDisabledTwin(QStringLiteral("undo")));
    undoAct->setShortcut(QKeySequence::Undo);
    undoAct->setStatusTip(tr("Undo the last action"));

    redoAct = undoGroup.createRedoAction(this, tr("Redo"));
    redoAct->setIcon(Resources::iconWithDisabledTwin(QStringLiteral("redo")));
    redoAct->setShortcut(QKeySequence::Redo);
    redoAct->setStatusTip(tr("Redo the previously undone action"));

    preferencesAct = makeAction(Resources::icon(QStringLiteral("preferences")), tr("Preferences"),
                                tr("Changes the general program settings"), this);
    preferencesAct->setShortcut(QKeySequence::Preferences);
    preferencesAct->setMenuRole(QAction::PreferencesRole);
    connect(preferencesAct, &QAction::triggered, this, &MainWindow::settings);

    clearAllAct = makeAction(Resources::iconWithDisabledTwin(QStringLiteral("clear")), tr("Clear Selection"),
                             tr("Clear Selection"), this);
    // Delete clears the whole selection; Shift+Delete, below, clears only the donor area.
    clearAllAct->setShortcut(QKeySequence::Delete);
    connect(clearAllAct, &QAction::triggered, this, &MainWindow::clearAll);

    clearDonorAct = makeAction(tr("Clear Donor"), tr("Clear Donor"), this);
    clearDonorAct->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Delete));
    connect(clearDonorAct, &QAction::triggered, this, &MainWindow::clearDonor);

    filloraAct = makeAction(Resources::iconWithDisabledTwin(QStringLiteral("run")), tr("Fillora"),
                            tr("Start Restoration Process"), this);
    // The icon text "Erase" is the label that createToolBars() shows beside the icon on the
    // Fillora tool bar.
    filloraAct->setShortcut(QKeySequence::Refresh);
    filloraAct->setIconText(tr("Erase"));
    connect(filloraAct, &QAction::triggered, this, &MainWindow::fillora);
}

void MainWindow::createViewActions()
{
    zoomInAct = makeAction(Resources::iconWithDisabledTwin(QStringLiteral("zoom-in")), tr("Zoom In"),
                           tr("Zoom In"), this);
    // "+" needs Shift on most keyboards; image programs also take Ctrl+=.
    zoomInAct->setShortcuts({QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    // This connects to the view, which the constructor creates before calling createActions();
    // with a null view the connection would fail.
    connect(zoomInAct, &QAction::triggered, view, &MainView::zoomIn);

    // Normal View has no shortcut, unlike zoom in and out.
    normalSizeAct = makeAction(Resources::iconWithDisabledTwin(QStringLiteral("normal-view")), tr("Normal View"),
                               tr("Normal View"), this);
    connect(normalSizeAct, &QAction::triggered, view, &MainView::normalSize);

    zoomOutAct = makeAction(Resources::iconWithDisabledTwin(QStringLiteral("zoom-out")), tr("Zoom Out"),
                            tr("Zoom Out"), this);
    zoomOutAct->setShortcut(QKeySequence::ZoomOut);
    connect(zoomOutAct, &QAction::triggered, view, &MainView::zoomOut);

    zoomToFitAct = makeAction(Resources::iconWithDisabledTwin(QStringLiteral("zoom-to-fit")), tr("Zoom to Fit"),
                              tr("Zoom to Fit"), this);
    connect(zoomToFitAct, &QAction::triggered, view, &MainView::zoomToFit);
}

void MainWindow::createHelpActions()
{
    aboutAct = makeAction(Resources::icon(QStringLiteral("information")), tr("About"),
                          tr("Show the application's About box"), this);
    aboutAct->setMenuRole(QAction::AboutRole);
    connect(aboutAct, &QAction::triggered, this, &MainWindow::about);

    facebookAct = makeAction(Resources::icon(QStringLiteral("facebook")), tr("Facebook"), tr("Like us on Facebook"), this);
    connect(facebookAct, &QAction::triggered, this, &MainWindow::facebook);

    twitterAct = makeAction(Resources::icon(QStringLiteral("twitter")), tr("Twitter"), tr("Follow us on Twitter"), this);
    connect(twitterAct, &QAction::triggered, this, &MainWindow::twitter);

    helpAct = makeAction(Resources::icon(QStringLiteral("help")), tr("Help"), tr("Show the application's Help"), this);
    helpAct->setShortcut(QKeySequence::HelpContents);
    connect(helpAct, &QAction::triggered, this, &MainWindow::help);

    welcomeAct = makeAction(tr("Welcome"), tr("Show the application's Welcome "), this);
    connect(welcomeAct, &QAction::triggered, this, &MainWindow::welcome);
}

// The single-letter shortcuts here carry no modifier. letShortcutsThroughControls() collects them
// so that they still work while a slider box has focus. Guide Lines and Move Image have no
// shortcut and are not collected.
void MainWindow::createToolActions()
{
    // There is no separate eraser tool: the header marks markerTool as also the eraser, and
    // setEraser() switches it.
    eraserAct = makeCheckable(makeAction(Resources::icon(QStringLiteral("eraser")), tr("Eraser"), tr("Erase markings"), this));
    eraserAct->setShortcut(QKeySequence(Qt::Key_E));
    connect(eraserAct, &QAction::triggered, this, &MainWindow::setEraser);

    // Masking is the starting mode, and it is the only checked action in modeGroup.
    maskAct = makeCheckable(makeAction(Resources::icon(QStringLiteral("red")), tr("Mask"), tr("Mask"), this), true);
    maskAct->setShortcut(QKeySequence(Qt::Key_R));
    connect(maskAct, &QAction::triggered, this, &MainWindow::setMaskMode);

    donorAct = makeCheckable(makeAction(Resources::icon(QStringLiteral("green")), tr("Donor"), tr("Donor"), this));
    donorAct->setShortcut(QKeySequence(Qt::Key_G));
    connect(donorAct, &QAction::triggered, this, &MainWindow::setDonorMode);

    // Checked to match view->setTool(markerTool) in the constructor, so the tool bar and the
    // active tool agree at start-up.
    markerAct = makeCheckable(makeAction(Resources::icon(QStringLiteral("marker")), tr("Marker"),
                                         tr("Paint over unwanted object"), this), true);
    markerAct->setShortcut(QKeySequence(Qt::Key_M));
    connect(markerAct, &QAction::triggered, this, &MainWindow::setMarker);

    lineAct = makeCheckable(makeAction(Resources::icon(QStringLiteral("line")), tr("Guide Lines"),
                                       tr("Place lines to guide the filloraing process"), this));
    connect(lineAct, &QAction::triggered, this, &MainWindow::setLine);

    clearLinesAct = makeAction(tr("Clear Lines"), tr("Remove all Guide Lines"), this);
    connect(clearLinesAct, &QAction::triggered, this, &MainWindow::clearLines);

    magicWandAct = makeCheckable(makeAction(Resources::icon(QStringLiteral("magic-wand")), tr("Magic Wand"),
                                            tr("Allows you to select an area of an image based on its colour."), this));
    magicWandAct->setShortcut(QKeySequence(Qt::Key_W));
    connect(magicWandAct, &QAction::triggered, this, &MainWindow::setMagicWand);

    lassoAct = makeCheckable(makeAction(Resources::icon(QStringLiteral("lasso")), tr("Lasso"),
                                        tr("Creates free-hand selection"), this));
    lassoAct->setShortcut(QKeySequence(Qt::Key_L));
    connect(lassoAct, &QAction::triggered, this, &MainWindow::setLasso);

    polygonAct = makeCheckable(makeAction(Resources::icon(QStringLiteral("polygon")), tr("Polygonal Lasso"),
                                          tr("Creates polygonal selection."), this));
    polygonAct->setShortcut(QKeySequence(Qt::Key_P));
    connect(polygonAct, &QAction::triggered, this, &MainWindow::setPolygon);

    moveAct = makeCheckable(makeAction(Resources::icon(QStringLiteral("move")), tr("Move Image"), tr("Move Image"), this));
    connect(moveAct, &QAction::triggered, this, &MainWindow::setMove);
}

void MainWindow::createGroups()
{
    // Every tool's own slot was connected first, so it runs before toolChanged().
    toolGroup = new QActionGroup(this);
    // A QActionGroup is exclusive by default, so checking one tool unchecks the other six. moveAct
    // belongs to the group although it sits after a separator on the tool bar.
    for (QAction *tool : {markerAct, lassoAct, polygonAct, magicWandAct, eraserAct, lineAct, moveAct})
        toolGroup->addAction(tool);
    connect(toolGroup, &QActionGroup::triggered, this, &MainWindow::toolChanged);

    // The mode group has no triggered connection of its own: setMaskMode() and setDonorMode() do
    // all the work, and the group only keeps one of the two checked.
    modeGroup = new QActionGroup(this);
    modeGroup->addAction(maskAct);
    modeGroup->addAction(donorAct);
}

void MainWindow::createMenus()
{
    fileMenu = menuBar()->addMenu(tr("File"));
    fileMenu->addAction(openAct);
    fileMenu->addAction(saveAct);
    fileMenu->addAction(saveAsAct);
    fileMenu->addSeparator();
    recentFilesMenu = fileMenu->addMenu(tr("Recent Files"));
    for (QAction *recent : recentFileActs)
        recentFilesMenu->addAction(recent);
    recentFilesMenu->addSeparator();
    recentFilesMenu->addAction(clearRecentFilesAct);
    fileMenu->addSeparator();
    fileMenu->addAction(closeAct);
    fileMenu->addAction(exitAct);
    // Called only after the recent entries and Clear List are in the menu, so the entries it shows
    // are already placed there.
    updateRecentFileActions();

    editMenu = menuBar()->addMenu(tr("Edit"));
    editMenu->addAction(undoAct);
    editMenu->addAction(redoAct);
    editMenu->addSeparator();
    editMenu->addAction(copyAct);
    editMenu->addAction(pasteAct);
    editMenu->addSeparator();
    editMenu->addAction(filloraAct);
    editMenu->addAction(clearAllAct);
    editMenu->addAction(clearDonorAct);
    editMenu->addSeparator();
    editMenu->addAction(loadMaskAct);
    editMenu->addAction(saveMaskAct);
    editMenu->addSeparator();
    editMenu->addAction(preferencesAct);

    viewMenu = menuBar()->addMenu(tr("View"));
    viewMenu->addAction(zoomInAct);
    viewMenu->addAction(zoomOutAct);
    viewMenu->addAction(normalSizeAct);
    viewMenu->addAction(zoomToFitAct);
    viewMenu->addSeparator();

    // In styles that honour a menu-bar separator, this pushes Help to the right end of the bar.
    menuBar()->addSeparator();

    helpMenu = menuBar()->addMenu(tr("Help"));
    helpMenu->addAction(aboutAct);
    helpMenu->addAction(facebookAct);
    helpMenu->addAction(twitterAct);
    helpMenu->addAction(welcomeAct);
    helpMenu->addAction(helpAct);
}

// An invalid iconSize leaves the style's default icon size. createToolBars() needs that for the
// File bar, whose default it measures, and for the two bars that hold only a slider box. The bar
// goes to the top area and cannot be moved.
QToolBar *MainWindow::addTopToolBar(const QString &title, const QSize &iconSize)
{
    QToolBar *toolBar = addToolBar(title);
    toolBar->setMovable(false);
    if (iconSize.isValid())
        toolBar->setIconSize(iconSize);
    return toolBar;
}

// Hidden before it is added, so that the tools and modes never appear without an image;
// updateActions() shows the left bars only while one is open.
QToolBar *MainWindow::addLeftToolBar(const QSize &iconSize)
{
    auto *toolBar = new QToolBar(this);
    toolBar->setMovable(false);
    toolBar->setIconSize(iconSize);
    toolBar->hide();
    addToolBar(Qt::LeftToolBarArea, toolBar);
    return toolBar;
}

// Must follow addAction() of the same action on the same tool bar: before that, widgetForAction()
// has no button and returns null.
void MainWindow::nameButton(QToolBar *toolBar, QAction *action, const QString &objectName)
{
    // The style sheet addresses the tool buttons by these names.
    toolBar->widgetForAction(action)->setObjectName(objectName);
}

// A plain button rather than an action, so that pressed and released can show the original only
// while the button is held. It has no parent until fileToolBar->addWidget() takes it. It stays
// disabled until updateActions() finds an image open.
void MainWindow::createViewOriginalButton()
{
    viewOriginalButton = new QToolButton;
    viewOriginalButton->setIcon(Resources::iconWithDisabledTwin(QStringLiteral("view-diff")));
    viewOriginalButton->setStatusTip(tr("View Original"));
    viewOriginalButton->setToolTip(tr("View Original"));
    connect(viewOriginalButton, &QToolButton::pressed, this, &MainWindow::viewOriginal);
    connect(viewOriginalButton, &QToolButton::released, this, &MainWindow::hideOriginal);
    viewOriginalButton->setEnabled(false);
}

void MainWindow::createToolBars()
{
    // Made with the style's icon size, which the next line reads before the size is fixed for
    // every bar.
    fileToolBar = addTopToolBar(QStringLiteral("File"), QSize());
    // Large tool-bar metrics (high-density screens) get the large icons.
    const QSize iconSize = fileToolBar->iconSize().width() > 48 ? QSize(64, 64) : QSize(32, 32);
    fileToolBar->setIconSize(iconSize);
    fileToolBar->addAction(openAct);
    fileToolBar->addAction(saveAsAct);
    createViewOriginalButton();
    fileToolBar->addWidget(viewOriginalButton);

    editToolBar = addTopToolBar(QStringLiteral("Edit"), iconSize);
    editToolBar->addAction(undoAct);
    nameButton(editToolBar, undoAct, QStringLiteral("undoBtn"));
    editToolBar->addAction(redoAct);
    nameButton(editToolBar, redoAct, QStringLiteral("redoBtn"));

    viewToolBar = addTopToolBar(QStringLiteral("View"), iconSize);
    viewToolBar->addAction(zoomInAct);
    nameButton(viewToolBar, zoomInAct, QStringLiteral("zoomInBtn"));
    viewToolBar->addAction(zoomOutAct);
    nameButton(viewToolBar, zoomOutAct, QStringLiteral("zoomOutBtn"));
    viewToolBar->addAction(normalSizeAct);
    nameButton(viewToolBar, normalSizeAct, QStringLiteral("normalSizeBtn"));
    viewToolBar->addAction(zoomToFitAct);
    nameButton(viewToolBar, zoomToFitAct, QStringLiteral("zoomToFitBtn"));

    filloraToolBar = addTopToolBar(QStringLiteral("Fillora"), iconSize);
    filloraToolBar->addAction(filloraAct);
    nameButton(filloraToolBar, filloraAct, QStringLiteral("filloraBtn"));
    // A tool bar shows each action as a QToolButton. Text beside the icon puts the icon text
    // "Erase" next to the run icon.
    qobject_cast<QToolButton *>(filloraToolBar->widgetForAction(filloraAct))
        ->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    filloraToolBar->addAction(clearAllAct);
    nameButton(filloraToolBar, clearAllAct, QStringLiteral("clearBtn"));

    helpToolBar = addTopToolBar(QStringLiteral("Help"), iconSize);
    helpToolBar->addAction(helpAct);
    nameButton(helpToolBar, helpAct, QStringLiteral("helpBtn"));

    // Both bars hold only a slider box, so they keep the default icon size. Both start hidden, and
    // updateActions() hides them again.
    markerToolBar = addTopToolBar(QStringLiteral("Marker"), QSize());
    markerToolBar->addWidget(markerSizeBox);
    markerToolBar->hide();

    magicWandToolBar = addTopToolBar(QStringLiteral("MagicWand"), QSize());
    magicWandToolBar->addWidget(toleranceBox);
    magicWandToolBar->hide();

    toolsToolBar = addLeftToolBar(iconSize);
    // The order here is the buttons' top-to-bottom order on the left bar. The pairs give each
    // button the object name that the style sheet uses.
    const QList<QPair<QAction *, QString>> tools = {
        {markerAct, QStringLiteral("markerBtn")},         {lassoAct, QStringLiteral("lassoBtn")},
        {polygonAct, QStringLiteral("polygonalLassoBtn")}, {magicWandAct, QStringLiteral("magicWandBtn")},
        {eraserAct, QStringLiteral("eraserBtn")},          {lineAct, QStringLiteral("lineBtn")},
    };
    for (const auto &tool : tools) {
        toolsToolBar->addAction(tool.first);
        nameButton(toolsToolBar, tool.first, tool.second);
    }
    // With MenuButtonPopup, a click on the button's main part selects the line tool, while its
    // arrow opens this menu holding Clear Lines.
    auto *linesMenu = new QMenu(this);
    linesMenu->addAction(clearLinesAct);
    auto *lineButton = qobject_cast<QToolButton *>(toolsToolBar->widgetForAction(lineAct));
    lineButton->setMenu(linesMenu);
    lineButton->setPopupMode(QToolButton::MenuButtonPopup);
    toolsToolBar->addSeparator();
    toolsToolBar->addAction(moveAct);
    nameButton(toolsToolBar, moveAct, QStringLiteral("moveBtn"));

    modeToolBar = addLeftToolBar(iconSize);
    modeToolBar->addAction(maskAct);
    nameButton(modeToolBar, maskAct, QStringLiteral("maskBtn"));
    modeToolBar->addAction(donorAct);
    nameButton(modeToolBar, donorAct, QStringLiteral("donorBtn"));
}

void MainWindow::letShortcutsThroughControls()
{
    // The bracket keys belong to the QShortcuts from createControls(), which must run before this.
    // Every key gathered here, brackets and letters alike, has no modifier.
    QList<QKeySequence> keys = {QKeySequence(QStringLiteral("[")), QKeySequence(QStringLiteral("]"))};
    // shortcut() gives each action's primary key; each of these seven has exactly one.
    for (QAction *action : {eraserAct, maskAct, donorAct, markerAct, magicWandAct, lassoAct, polygonAct})
        keys << action->shortcut();
    // The passage is owned by the window. It watches only the two slider boxes, the controls on
    // the tool bars that have focus.
    auto *passage = new ShortcutPassage(keys, this);
    passage->watch(markerSizeBox);
    passage->watch(toleranceBox);
}

bool MainWindow::imageOpen() const
{
    // An image counts as open only when the document, its layer and the layer's image all exist
    // and the image is not null. A document that holds a null image disables the same commands as
    // having no document.
    return document && document->imageLayer && document->imageLayer->image
           && !document->imageLayer->image->isNull();
}

void MainWindow::updateActions()
{
    // Called at start-up and whenever the open image may have changed. It sets every state from
    // imageOpen() rather than toggling, so calling it twice does no harm.
    const bool open = imageOpen();
    zoomLabel->setVisible(open);
    // Undo and Redo are missing from this list because the undo group enables them.
    for (QAction *action : {copyAct, closeAct, zoomInAct, zoomOutAct, zoomToFitAct, normalSizeAct, saveAct, saveAsAct})
        action->setEnabled(open);
    viewOriginalButton->setEnabled(open);
    loadMaskAct->setEnabled(open);
    // Save Mask is disabled here whether or not an image is open, while Load Mask follows
    // imageOpen().
    saveMaskAct->setEnabled(false);
    modeToolBar->setVisible(open);
    // These two bars are hidden even with an image open, unlike the tools and modes bars beside
    // them, which follow open.
    markerToolBar->hide();
    magicWandToolBar->hide();
    toolsToolBar->setVisible(open);
    // Fillora, Clear Selection and Clear Donor are likewise disabled whether or not an image is
    // open.
    for (QAction *action : {filloraAct, clearAllAct, clearDonorAct})
        action->setEnabled(false);
}
