#pragma once

#include <QTranslator>

#include <memory>

class Application;
class MainWindow;
class StopSignals;

// The program's start between making the application object and running its
// event loop: names, language, the main window, style sheet, first file.
class Startup
{
public:
    // argumentCount is the count main received, before the toolkit removed the
    // options it takes for itself.
    Startup(Application &application, int argumentCount);
    ~Startup();

    // The names that address the settings store, the threads of the toolkit's
    // image work, then the stored language; the snapshot folders that ended
    // processes left behind are removed.
    void prepare();
    // Creates, styles and shows the main window and opens the file named on the
    // command line, if any. The window deletes itself when closed; the system's
    // stop requests close it as Exit does, without the save question.
    MainWindow *openMainWindow();

    bool translationInstalled() const { return installed; }
    bool toolkitTranslationInstalled() const { return toolkitInstalled; }
    QTranslator translator;          // ours, installed on the application while it lives
    QTranslator toolkitTranslator;   // the toolkit's own texts: dialogs, buttons, key names

private:
    void installTranslation();

    Application &application;
    const int argumentCount;
    bool installed = false;
    bool toolkitInstalled = false;
    bool stopped = false;   // the system asked the program to stop
    std::unique_ptr<StopSignals> stopSignals;
};
