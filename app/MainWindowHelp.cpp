// The maker's web pages and the About, Welcome and Preferences dialogs.
#include "app/MainWindow.h"

#include "app/AboutDlg.h"
#include "app/SettingsDlg.h"
#include "app/WebAddresses.h"
#include "app/WelcomeDlg.h"

#include <QDesktopServices>

// Each address comes from WebAddresses and opens in the desktop's default handler for it. The
// success flag that openUrl returns is ignored.
void MainWindow::facebook()
{
    QDesktopServices::openUrl(WebAddresses::facebookPage());
}

void MainWindow::twitter()
{
    QDesktopServices::openUrl(WebAddresses::twitterPage());
}

void MainWindow::help()
{
    QDesktopServices::openUrl(WebAddresses::tutorialsPage());
}

void MainWindow::about()
{
    // Each dialog lives on the stack and is modal. exec() blocks until the dialog closes, and the
    // dialog is destroyed when the method returns.
    AboutDlg dialog(this);
    dialog.exec();
}

void MainWindow::welcome()
{
    WelcomeDlg dialog(this);
    dialog.exec();
}

void MainWindow::settings()
{
    SettingsDlg dialog(this);
    dialog.exec();
}
