// Shows the shell's building blocks under the application style sheet: an
// empty main window with tool bars of every icon (some disabled, to show the
// grey twins), the two slider controls, the save question and the quality
// dialog. Run it by hand; with --quit-after MS it ends by itself, which lets
// scripts/shell-screenshot take a picture under Xvfb.

#include "app/MessageDlg.h"
#include "app/QualityDlg.h"
#include "resources/Resources.h"
#include "widgets/SliderSpinBox.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSlider>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// With withTwin set the icon comes from Resources::iconWithDisabledTwin, which the disabled
// buttons below rely on for their grey look; otherwise the plain Resources::icon is used.
QIcon icon(const QString &name, bool withTwin = false)
{
    return withTwin ? Resources::iconWithDisabledTwin(name) : Resources::icon(name);
}

// Adds an action to the bar and, when objectName is given, names the tool button the bar made for
// it, so style sheet rules that select that name can reach it. A null objectName leaves the button
// unnamed. The action is returned so callers can disable it or make it checkable.
QAction *addTool(QToolBar *bar, const QString &name, const QString &text, const char *objectName = nullptr,
                 bool withTwin = false)
{
    QAction *action = bar->addAction(icon(name, withTwin), text);
    if (objectName)
        bar->widgetForAction(action)->setObjectName(QString::fromLatin1(objectName));
    return action;
}

// Every bar is fixed in place with 32x32 icons, so the icons sit side by side at one size.
QToolBar *addTopBar(QMainWindow &window, const QString &title)
{
    QToolBar *bar = window.addToolBar(title);
    bar->setMovable(false);
    bar->setIconSize(QSize(32, 32));
    return bar;
}

// Made with the window as parent and then placed in the left area, because addToolBar(title) only
// adds to the top.
QToolBar *addLeftBar(QMainWindow &window)
{
    auto *bar = new QToolBar(&window);
    bar->setMovable(false);
    bar->setIconSize(QSize(32, 32));
    window.addToolBar(Qt::LeftToolBarArea, bar);
    return bar;
}

// The arguments run maximum, value, minimum. For example, Marker gives 500, 40, 1: both parts take
// the range 1 to 500 and the slider starts at 40. Only the slider gets the value here. The bar
// takes the control as its child.
SliderSpinBox *addSlider(QToolBar *bar, const QString &caption, int maximum, int value, int minimum)
{
    auto *control = new SliderSpinBox;
    control->label->setText(caption);
    control->spinBox->setRange(minimum, maximum);
    control->slider->setRange(minimum, maximum);
    control->slider->setValue(value);
    bar->addWidget(control);
    return control;
}

void buildToolBars(QMainWindow &window)
{
    QToolBar *file = addTopBar(window, QStringLiteral("File"));
    addTool(file, QStringLiteral("open"), QStringLiteral("Open..."));
    addTool(file, QStringLiteral("save"), QStringLiteral("Save As..."), nullptr, true);
    // A bare, disabled button with no action, so the disabled icon also shows outside an action.
    auto *viewOriginal = new QToolButton;
    viewOriginal->setIcon(icon(QStringLiteral("view-diff"), true));
    viewOriginal->setEnabled(false);
    file->addWidget(viewOriginal);

    QToolBar *edit = addTopBar(window, QStringLiteral("Edit"));
    // Disabling the returned action greys its button, which shows the twin.
    addTool(edit, QStringLiteral("undo"), QStringLiteral("Undo"), "undoBtn", true)->setEnabled(false);
    addTool(edit, QStringLiteral("redo"), QStringLiteral("Redo"), "redoBtn", true)->setEnabled(false);

    QToolBar *view = addTopBar(window, QStringLiteral("View"));
    addTool(view, QStringLiteral("zoom-in"), QStringLiteral("Zoom In"), "zoomInBtn", true);
    addTool(view, QStringLiteral("zoom-out"), QStringLiteral("Zoom Out"), "zoomOutBtn", true)->setEnabled(false);
    addTool(view, QStringLiteral("normal-view"), QStringLiteral("Normal View"), "normalSizeBtn", true);
    addTool(view, QStringLiteral("zoom-to-fit"), QStringLiteral("Zoom to Fit"), "zoomToFitBtn", true)->setEnabled(false);

    QToolBar *fill = addTopBar(window, QStringLiteral("Fillora"));
    QAction *run = addTool(fill, QStringLiteral("run"), QStringLiteral("Erase"), "filloraBtn", true);
    // The bar's widget for an addAction action is a QToolButton, so the cast succeeds. It lets the
    // Erase text show beside its icon.
    qobject_cast<QToolButton *>(fill->widgetForAction(run))->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    addTool(fill, QStringLiteral("clear"), QStringLiteral("Clear Selection"), "clearBtn", true);

    QToolBar *help = addTopBar(window, QStringLiteral("Help"));
    addTool(help, QStringLiteral("help"), QStringLiteral("Help"), "helpBtn");
    addTool(help, QStringLiteral("information"), QStringLiteral("About"));
    addTool(help, QStringLiteral("preferences"), QStringLiteral("Preferences"));
    addTool(help, QStringLiteral("facebook"), QStringLiteral("Facebook"));
    addTool(help, QStringLiteral("twitter"), QStringLiteral("Twitter"));

    // The grey twins next to their enabled originals.
    window.addToolBarBreak();
    // Each name here is used both as icon and as text, and every one is disabled so its grey twin
    // can be set against the enabled original above.
    QToolBar *twins = addTopBar(window, QStringLiteral("Disabled"));
    for (const char *name : {"save", "undo", "redo", "zoom-in", "zoom-out", "zoom-to-fit",
                             "normal-view", "run", "clear", "view-diff"})
        addTool(twins, QString::fromLatin1(name), QString::fromLatin1(name), nullptr, true)->setEnabled(false);

    // The two-line caption tests a taller label. Tolerance runs from 0 to 255 and starts at 30.
    addSlider(addTopBar(window, QStringLiteral("Marker")), QStringLiteral("Marker\nSize"), 500, 40, 1);
    addSlider(addTopBar(window, QStringLiteral("MagicWand")), QStringLiteral("Tolerance"), 255, 30, 0);

    QToolBar *tools = addLeftBar(window);
    addTool(tools, QStringLiteral("marker"), QStringLiteral("Marker"), "markerBtn")->setCheckable(true);
    // The last action is the one just added, so this checks Marker to show the checked state.
    tools->actions().last()->setChecked(true);
    addTool(tools, QStringLiteral("lasso"), QStringLiteral("Lasso"), "lassoBtn");
    addTool(tools, QStringLiteral("polygon"), QStringLiteral("Polygonal Lasso"), "polygonalLassoBtn");
    addTool(tools, QStringLiteral("magic-wand"), QStringLiteral("Magic Wand"), "magicWandBtn");
    addTool(tools, QStringLiteral("eraser"), QStringLiteral("Eraser"), "eraserBtn");
    QAction *line = addTool(tools, QStringLiteral("line"), QStringLiteral("Guide Lines"), "lineBtn");
    auto *lineButton = qobject_cast<QToolButton *>(tools->widgetForAction(line));
    auto *lineMenu = new QMenu(&window);
    lineMenu->addAction(QStringLiteral("Clear Lines"));
    lineButton->setMenu(lineMenu);
    // MenuButtonPopup splits the button: clicking the icon triggers the action, and the arrow
    // opens the Clear Lines menu.
    lineButton->setPopupMode(QToolButton::MenuButtonPopup);
    tools->addSeparator();
    addTool(tools, QStringLiteral("move"), QStringLiteral("Move Image"), "moveBtn");

    // A second left bar follows the tools bar in the same area, with Mask shown checked.
    QToolBar *modes = addLeftBar(window);
    addTool(modes, QStringLiteral("red"), QStringLiteral("Mask"), "maskBtn")->setCheckable(true);
    modes->actions().last()->setChecked(true);
    addTool(modes, QStringLiteral("green"), QStringLiteral("Donor"), "donorBtn");
}

void buildMenus(QMainWindow &window)
{
    // Only File has entries, and its Save is disabled to show a greyed menu item. The other menus
    // are empty headings.
    QMenu *file = window.menuBar()->addMenu(QStringLiteral("File"));
    file->addAction(icon(QStringLiteral("open")), QStringLiteral("Open..."));
    file->addAction(QStringLiteral("Save"))->setEnabled(false);
    window.menuBar()->addMenu(QStringLiteral("Edit"));
    window.menuBar()->addMenu(QStringLiteral("View"));
    window.menuBar()->addSeparator();
    window.menuBar()->addMenu(QStringLiteral("Help"));
}

QWidget *makeCentralWidget()
{
    // Left plain, so that the textured dialogs stand out without window frames.
    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    auto *appIcon = new QLabel;
    // Loaded from the resource path. If it is missing, the label stays empty and the corner stays
    // blank.
    appIcon->setPixmap(QPixmap(QStringLiteral(":/img/fillora7-icon.png")));
    layout->addWidget(appIcon, 0, Qt::AlignRight | Qt::AlignBottom);
    return central;
}

} // namespace

int main(int argc, char *argv[])
{
    Resources::initialise();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fillora7"));
    QApplication::setOrganizationName(QStringLiteral("Sumbrek"));
    // The sheet is set on the application, so every widget built below is styled by it.
    app.setStyleSheet(Resources::styleSheet());

    QMainWindow window;
    buildMenus(window);
    buildToolBars(window);
    window.setCentralWidget(makeCentralWidget());
    window.statusBar()->showMessage(QStringLiteral("File loaded 1024x768"));
    window.setGeometry(0, 0, 1280, 800);
    window.show();

    MessageDlg question(&window);
    question.label->setText(QStringLiteral("The image has been modified.\nDo you want to save your changes?"));
    // The button box orders these by their roles, not by the order they are added.
    question.buttonBox->addButton(QStringLiteral("Yes"), QDialogButtonBox::YesRole);
    question.buttonBox->addButton(QStringLiteral("No"), QDialogButtonBox::NoRole);
    question.buttonBox->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    question.move(200, 330);
    question.show();

    QualityDlg quality(&window);
    quality.move(700, 330);
    quality.show();

    // The index is -1 when the flag is absent. Index 0 is the program name, so > 0 means the flag
    // was given. For example, "--quit-after 2000" quits after two seconds. A missing or
    // non-numeric value gives toInt 0, so the program quits as soon as the loop runs.
    const int quitIndex = QApplication::arguments().indexOf(QStringLiteral("--quit-after"));
    if (quitIndex > 0)
        QTimer::singleShot(QApplication::arguments().value(quitIndex + 1).toInt(), &app, &QApplication::quit);
    // The event loop runs until the quit timer fires or the windows are closed.
    return app.exec();
}
