#include "app/Startup.h"

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/ImageThreads.h"
#include "app/MainWindow.h"
#include "app/StopSignals.h"
#include "document/SnapshotFolder.h"
#include "document/Settings.h"
#include "resources/Resources.h"
#include "view/MainView.h"

#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>

Startup::Startup(Application &application, int argumentCount)
    : application(application)
    , argumentCount(argumentCount)
{
}

Startup::~Startup() = default;

void Startup::prepare()
{
    QCoreApplication::setApplicationName(QStringLiteral("Fillora7"));
    QCoreApplication::setOrganizationName(QStringLiteral("Sumbrek"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Fillora"));
    // Wayland docks find the installed desktop entry and its icon by this name;
    // X11 task bars show the icon the windows carry.
    QGuiApplication::setDesktopFileName(Resources::desktopId());
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/img/fillora7-icon.png")));
    ImageThreads::reserve();
    installTranslation();
    SnapshotFolder::removeOrphans();
}

void Startup::installTranslation()
{
    // The lookup cuts the name at its last "_" or "." until a catalogue is found,
    // so de_AT finds the German one; English has none and stays untranslated.
    const QString locale = Settings::locale();
    if (translator.load(QStringLiteral("fillora_") + locale, QStringLiteral(":/translations")))
        installed = QCoreApplication::installTranslator(&translator);
    // The toolkit's catalogue translates its dialogs and key names. It is looked up
    // by the locale's full names as well, since the toolkit names its Chinese
    // catalogues by script and country (zh_CN, zh_TW), where ours is plain zh.
    if (toolkitTranslator.load(QLocale(locale), QStringLiteral("qtbase"), QStringLiteral("_"),
                               QLibraryInfo::location(QLibraryInfo::TranslationsPath)))
        toolkitInstalled = QCoreApplication::installTranslator(&toolkitTranslator);
}

MainWindow *Startup::openMainWindow()
{
    auto *window = new MainWindow;
    application.mainWindow = window;
    stopSignals = std::make_unique<StopSignals>();
    QObject::connect(stopSignals.get(), &StopSignals::stopRequested, window, [this, window] {
        stopped = true;
        window->closeWithoutSaveQuestion();
    });
    application.setStyleSheet(Resources::styleSheet());
    // A window that restored no saved geometry has no valid normal geometry.
    if (window->normalGeometry().isValid())
        window->show();
    else
        window->showMaximized();
    if (argumentCount > 1) {
        const QString fileName = CommandLine::argument(1);
        if (!fileName.isEmpty())
            window->loadFile(fileName);
    }
    if (!stopped)
        application.openPendingFile();
    // A stop request answered before the event loop runs (during a message at
    // start-up) closed the window too early for the toolkit to end the loop.
    if (stopped) {
        QMetaObject::invokeMethod(&application, &QCoreApplication::quit, Qt::QueuedConnection);
        return window;
    }
    // A large photo takes longer to read than the window manager takes to give
    // the window its final size, which the window has not seen yet: fit the
    // photo again once that has arrived, as the first show does for a quick one.
    QTimer::singleShot(500, window->view, &MainView::zoomToFit);
    return window;
}
