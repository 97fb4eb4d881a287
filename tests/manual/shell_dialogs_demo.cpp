// Shows the Preferences, Welcome and About dialogs side by side under the
// application style sheet, over a plain main window. Run it by hand; with
// --open-list the language list drops down, and with --quit-after MS it ends
// by itself, which lets scripts/shell-screenshot take a picture under Xvfb.
// Web addresses are only printed, never opened.

#include "app/AboutDlg.h"
#include "app/SettingsDlg.h"
#include "app/WelcomeDlg.h"
#include "resources/Resources.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QMainWindow>
#include <QTextStream>
#include <QTimer>
#include <QUrl>

namespace {

class UrlPrinter : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl &url) { QTextStream(stdout) << "open " << url.toString(QUrl::FullyEncoded) << '\n'; }
};

} // namespace

int main(int argc, char *argv[])
{
    Resources::initialise();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Fillora7"));
    QApplication::setOrganizationName(QStringLiteral("Sumbrek"));
    app.setStyleSheet(Resources::styleSheet());

    UrlPrinter printer;
    for (const char *scheme : {"http", "https"})
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &printer, "open");

    QMainWindow window;
    window.setGeometry(0, 0, 1280, 800);
    window.show();

    AboutDlg about(&window);
    about.move(40, 40);
    about.show();

    SettingsDlg settings(&window);
    settings.move(40, 420);
    settings.show();

    WelcomeDlg welcome(&window);
    welcome.move(640, 40);
    welcome.show();

    const QStringList arguments = QApplication::arguments();
    if (arguments.contains(QStringLiteral("--open-list")))
        QTimer::singleShot(300, settings.languageBox, &QComboBox::showPopup);
    const int quitIndex = arguments.indexOf(QStringLiteral("--quit-after"));
    if (quitIndex > 0)
        QTimer::singleShot(arguments.value(quitIndex + 1).toInt(), &app, &QApplication::quit);
    return app.exec();
}

#include "shell_dialogs_demo.moc"
