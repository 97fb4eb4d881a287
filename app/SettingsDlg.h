#pragma once

#include <QDialog>
#include <QString>

class QComboBox;

// Chooses the interface language among the catalogues built into the program.
// The choice is only stored: start-up reads it, so it applies from the next start.
class SettingsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit SettingsDlg(QWidget *parent = nullptr);

    // The locale code of the current entry ("en", "de", "pt_BR", ...).
    QString selectedLocale() const;

    // One entry per language: the language name shown, the locale code as Qt::UserRole data.
    QComboBox *languageBox = nullptr;

public slots:
    void accepted();

private:
    void addLanguages();
    void widenListToNames();
    void selectLocale(const QString &code);
};
