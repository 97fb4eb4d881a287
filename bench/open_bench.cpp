// Times opening a photo in the main window, from the call to loadFile until the
// canvas has painted it once, and prints the peak resident memory:
//
//   open_bench PHOTO [RUNS]
//
// Each run opens the photo in a fresh window (offscreen unless QT_QPA_PLATFORM
// says otherwise); the Welcome dialog is kept away through the settings.

#include "app/MainWindow.h"
#include "bench/BenchTiming.h"
#include "document/Settings.h"
#include "resources/Resources.h"
#include "view/MainView.h"

#include <QApplication>
#include <QStandardPaths>

#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: open_bench PHOTO [RUNS]\n");
        return 2;
    }
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("FilloraBench"));
    Resources::initialise();
    Settings::setShowWelcomeScreen(false);
    const QString photo = QString::fromLocal8Bit(argv[1]);
    const int runs = argc > 2 ? std::max(1, atoi(argv[2])) : 5;

    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        auto window = std::make_unique<MainWindow>();
        window->resize(1280, 800);
        window->show();
        QCoreApplication::processEvents();
        times.push_back(millisecondsOf([&] {
            window->loadFile(photo);
            window->view->repaint();
        }));
        if (!window->document) {
            std::fprintf(stderr, "open_bench: cannot open %s\n", argv[1]);
            return 1;
        }
    }
    report("open to first paint", times);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("peak resident memory %ld MB\n", usage.ru_maxrss / 1024);
    return 0;
}
