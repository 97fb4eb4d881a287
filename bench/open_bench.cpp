// Times opening a photo in the main window, from the call to loadFile until the
// canvas has painted it once, in wall-clock and in processor time (the latter
// moves less on a machine that other work shares), and prints the peak resident
// memory:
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


#include <ctime>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

double processorMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return now.tv_sec * 1e3 + now.tv_nsec / 1e6;
}

} // namespace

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
    std::vector<double> processorTimes;
    for (int i = 0; i < runs; ++i) {
        auto window = std::make_unique<MainWindow>();
        window->resize(1280, 800);
        window->show();
        QCoreApplication::processEvents();
        const double processorBefore = processorMilliseconds();
        times.push_back(millisecondsOf([&] {
            window->loadFile(photo);
            window->view->repaint();
        }));
        processorTimes.push_back(processorMilliseconds() - processorBefore);
        if (!window->document) {
            std::fprintf(stderr, "open_bench: cannot open %s\n", argv[1]);
            return 1;
        }
    }
    report("open to first paint", times);
    report("open to first paint, processor time", processorTimes);
    std::printf("peak resident memory %.0f MB\n", peakResidentMegabytes());
    return 0;
}
