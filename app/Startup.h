#pragma once

#include <QTranslator>

class Application;
class MainWindow;

// The program's start between making the application object and running its
// event loop: names, language, the main window, style sheet, first file.
class Startup
{
public:
    // argumentCount is the count main received, before the toolkit removed the
    // options it takes for itself.
    Startup(Application &application, int argumentCount);

    // The names that address the settings store, then the stored language.
    void prepare();
    // Creates, styles and shows the main window and opens the file named on the
    // command line, if any. The window deletes itself when closed.
    MainWindow *openMainWindow();

    bool translationInstalled() const { return installed; }
    QTranslator translator;   // installed on the application while it lives

private:
    void installTranslation();

    Application &application;
    const int argumentCount;
    bool installed = false;
};
