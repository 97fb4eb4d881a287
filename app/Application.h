#pragma once

#include <QApplication>
#include <QString>

class MainWindow;

// The process's application object; it hands the system's file-open requests
// to the main window.
class Application : public QApplication
{
    Q_OBJECT

public:
    // argc must outlive the application, as the toolkit requires.
    Application(int &argc, char **argv);

    bool event(QEvent *event) override;

    // Opens a file the system asked for before the window existed.
    void openPendingFile();

    MainWindow *mainWindow = nullptr;   // not owned; set once the window exists

private:
    QString pendingFile;
};
