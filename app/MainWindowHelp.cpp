// The maker's web pages and the About, Welcome and Preferences dialogs.
#include "app/MainWindow.h"

void MainWindow::facebook()
{
}

void MainWindow::twitter()
{
}

void MainWindow::help()
{
}

void MainWindow::about()
{
}

void MainWindow::welcome()
{
}

void MainWindow::settings()
{
}
