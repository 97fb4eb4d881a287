#pragma once

#include <QFileDialog>

// The toolkit's file dialog, whose list of files shows the size, type and date
// columns as wide as what they hold, and whose list of places is as wide as its
// names: their default widths cut sizes, dates and the longer names of some
// languages. Where the file names then lack room, the dialog grows for them
// while it shows its first folder. A desktop's own dialog is left as it is.
class FileDlg : public QFileDialog
{
    Q_OBJECT

public:
    // folder may end in a file name, which is then proposed.
    FileDlg(QWidget *parent, const QString &caption, const QString &folder, const QString &filter);

    // As QFileDialog's functions of the same names, without a selected filter or options.
    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &folder,
                                   const QString &filter);
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &proposal,
                                   const QString &filter);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitColumns();
    void fitPlaces();
    void makeRoomForNames();
    static QString chosen(FileDlg &dialog);

    bool firstFolder = true;    // the dialog grows for the names only there
    bool roomPending = false;
};
