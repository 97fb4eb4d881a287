#pragma once

#include "app/ImageMetadata.h"
#include "engine/LevelProgress.h"

#include <QImage>
#include <QList>
#include <QMainWindow>
#include <QString>
#include <QThread>
#include <QTimer>
#include <QUndoGroup>

#include <memory>

class Document;
class FilloraWorker;
class ImageLayer;
class LineTool;
class LassoTool;
class MagicWandTool;
class MainView;
class MarkerTool;
class PolygonalLassoTool;
class QAction;
class QActionGroup;
class QLabel;
class QMenu;
class QProgressDialog;
class QToolBar;
class QToolButton;
class SliderSpinBox;

// The program's one window: the canvas with its tools and modes, the commands in
// menus and tool bars, the open image with its file, and the fill runs on the
// worker thread. Its work is split by aspect over several source files.
class MainWindow : public QMainWindow
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    void loadFile(const QString &fileName);
    // Ends the program as Exit does, but asks nothing: for a stop request of the
    // system, when nobody may be there to answer. Open dialogs are closed first,
    // as if cancelled, and nothing is written after that.
    void closeWithoutSaveQuestion();

    static int savedMarkerSize();
    static int savedTolerance();
    static int savedFormatIndex();
    static QString defaultFolder();

    bool firstShow = true;
    FilloraWorker *worker = nullptr;          // the run in progress; null when none
    QThread workerThread;                     // every worker runs here
    QProgressDialog *progressDialog = nullptr;
    MarkerTool *markerTool = nullptr;         // owned; also the eraser
    LineTool *lineTool = nullptr;             // owned
    MagicWandTool *magicWandTool = nullptr;   // owned
    LassoTool *lassoTool = nullptr;           // owned
    PolygonalLassoTool *polygonalLassoTool = nullptr;   // owned
    SliderSpinBox *markerSizeBox = nullptr;
    SliderSpinBox *toleranceBox = nullptr;
    MainView *view = nullptr;                 // the central widget
    Document *document = nullptr;             // the open image, owned; null while none
    ImageLayer *comparisonLayer = nullptr;    // shown while View Original is held, owned
    QImage::Format loadedFormat = QImage::Format_RGB32;   // saved files go back to it
    QImage loadedImage;                       // as read, where 32 bits lose something; else null
    ImageMetadata metadata;                   // kept from the loaded file for saving
    QLabel *zoomLabel = nullptr;
    QTimer progressTimer;
    LevelProgress progress;                   // written by the engine, read by the timer
    QUndoGroup undoGroup;

    QMenu *fileMenu = nullptr;
    QMenu *recentFilesMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *helpMenu = nullptr;

    QToolBar *fileToolBar = nullptr;
    QToolBar *editToolBar = nullptr;
    QToolBar *viewToolBar = nullptr;
    QToolBar *helpToolBar = nullptr;
    QToolBar *filloraToolBar = nullptr;
    QToolBar *modeToolBar = nullptr;
    QToolBar *toolsToolBar = nullptr;
    QToolBar *markerToolBar = nullptr;
    QToolBar *magicWandToolBar = nullptr;

    QActionGroup *toolGroup = nullptr;
    QActionGroup *modeGroup = nullptr;

    QAction *openAct = nullptr;
    QAction *saveAct = nullptr;
    QAction *saveAsAct = nullptr;
    QAction *closeAct = nullptr;
    QAction *exitAct = nullptr;
    QAction *undoAct = nullptr;
    QAction *redoAct = nullptr;
    QAction *copyAct = nullptr;
    QAction *pasteAct = nullptr;
    QAction *zoomInAct = nullptr;
    QAction *zoomOutAct = nullptr;
    QAction *normalSizeAct = nullptr;
    QAction *zoomToFitAct = nullptr;
    QAction *filloraAct = nullptr;
    QAction *clearAllAct = nullptr;
    QAction *clearDonorAct = nullptr;
    QAction *aboutAct = nullptr;
    QAction *facebookAct = nullptr;
    QAction *twitterAct = nullptr;
    QAction *helpAct = nullptr;
    QAction *welcomeAct = nullptr;
    QAction *markerAct = nullptr;
    QAction *lineAct = nullptr;
    QAction *magicWandAct = nullptr;
    QAction *lassoAct = nullptr;
    QAction *polygonAct = nullptr;
    QAction *preferencesAct = nullptr;
    QAction *clearLinesAct = nullptr;
    QAction *maskAct = nullptr;
    QAction *donorAct = nullptr;
    QAction *saveMaskAct = nullptr;
    QAction *loadMaskAct = nullptr;

    QToolButton *viewOriginalButton = nullptr;

    QAction *eraserAct = nullptr;
    QAction *moveAct = nullptr;

    static constexpr int maxRecentFiles = 5;
    QAction *recentFileActs[maxRecentFiles] = {};
    QAction *clearRecentFilesAct = nullptr;

public slots:
    void open();
    bool save();
    bool saveAs();
    bool closeImage();
    void fillora();
    void about();
    void facebook();
    void twitter();
    void help();
    void welcome();
    void settings();
    void viewOriginal();
    void hideOriginal();
    void zoomFactorChanged(float factor);
    void saveMask();
    void loadMask();
    void copyToClipboard();
    void openFromClipboard();
    void openRecentFile();
    void increaseMarkerSize();
    void decreaseMarkerSize();
    void clearRecentFilesList();
    void filloraStarted();
    void filloraFinished();
    void filloraProgress();
    void cancel();
    void setMarker();
    void setLine();
    void setMagicWand();
    void setLasso();
    void setPolygon();
    void setEraser();
    void setMaskMode();
    void setDonorMode();
    void toolChanged();
    void setMarkerSize(int size);
    void setTolerance(int tolerance);
    void maskOrDonorChanged();
    void clearAll();
    void clearMask();
    void clearLines();
    void clearDonor();
    void filloraError(const QString &message);
    void setMove();

protected:
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void showEvent(QShowEvent *event) override;

    // The worker of a new run, for the open document; tests make runs that fail.
    virtual FilloraWorker *makeWorker();

private:
    // Construction, by aspect.
    void createProgressDialog();
    void createControls();
    void createActions();
    void createFileActions();
    void createEditActions();
    void createViewActions();
    void createHelpActions();
    void createToolActions();
    void createGroups();
    void createMenus();
    void createToolBars();
    QToolBar *addTopToolBar(const QString &title, const QSize &iconSize);
    QToolBar *addLeftToolBar(const QSize &iconSize);
    void nameButton(QToolBar *toolBar, QAction *action, const QString &objectName);
    void createViewOriginalButton();
    void letShortcutsThroughControls();
    void closeModalDialogs();
    void createStatusBar();
    void readSettings();
    void writeSettings();
    void updateActions();
    void updateToolColor();

    // The open image.
    bool imageOpen() const;
    // Reads path to open it, reporting a failure with fileName as the user gave it.
    std::unique_ptr<QImage> readToOpen(const QString &path, const QString &fileName, ImageMetadata *read);
    void setImage(QImage *image);
    bool maybeSave();
    // False when fileName, the name a file dialog confirmed with a suffix added,
    // is a file that the user then chose not to replace.
    bool replaceConfirmed(const QString &confirmed, const QString &fileName);
    bool saveFile(const QString &fileName, int quality);
    QImage imageToSave() const;
    void setCurrentFile(const QString &fileName);
    void updateRecentFileActions();
    static QString displayFileName(const QString &path);
    void deleteDocument();

    // Fill runs.
    void commitResult(FilloraWorker *run);
    void keepStepOfUnreadSnapshot();
    bool movingStepBack = false;   // while keepStepOfUnreadSnapshot() moves the stack

    bool askBeforeClosing = true;   // false once the system asked the program to stop
    int savedFiles = 0;             // files written so far, to tell whether a question saved one

    // Every worker not yet deleted, the abandoned ones included, so that none
    // outlives the window.
    QList<FilloraWorker *> liveWorkers;
};
