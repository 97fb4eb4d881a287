/*
 * Builds a fixed-size About dialog with the icon on the left, the product text and a web link
 * stacked beside it, and an OK button underneath that accepts the dialog. The three labels are
 * children of the dialog and stay reachable through public members, while the nested layouts only
 * place them.
 */
#include "app/AboutDlg.h"

#include "app/WebAddresses.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// Product name and copyright are the same in every language, so they are not translated.
const QString productText = QStringLiteral(
    "<b>Fillora 7.2</b><br>"
    "Copyright &copy; Sumbrek and the Fillora developers.<br>"
    "All rights reserved.");

QString webText()
{
    // Both the URL and the visible site name are HTML-escaped before they go into the anchor, so
    // an ampersand or a quote in either cannot break the rich-text markup.
    return QStringLiteral("Web:&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
                          "<a style=\"color: #307AD3;\" href=\"%1\">%2</a>")
        .arg(WebAddresses::homePage().toString(QUrl::FullyEncoded).toHtmlEscaped(),
             WebAddresses::site.toHtmlEscaped());
}

} // namespace

AboutDlg::AboutDlg(QWidget *parent)
    : QDialog(parent)
{
    productLabel = new QLabel(this);
    productLabel->setTextFormat(Qt::RichText);
    productLabel->setText(productText);

    webLabel = new QLabel(this);
    webLabel->setTextFormat(Qt::RichText);
    webLabel->setText(webText());
    // Selectable text, and a link that opens in the browser instead of inside the label.
    webLabel->setTextInteractionFlags(Qt::TextBrowserInteraction);
    webLabel->setOpenExternalLinks(true);

    iconLabel = new QLabel(this);
    iconLabel->setPixmap(QPixmap(QStringLiteral(":/img/fillora7-icon.png")));

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &AboutDlg::accept);

    auto *textColumn = new QVBoxLayout;
    textColumn->addWidget(productLabel);
    textColumn->addWidget(webLabel);
    // Adds 50 pixels of empty space below the two text labels.
    textColumn->addSpacing(50);
    auto *iconColumn = new QVBoxLayout;
    iconColumn->addWidget(iconLabel);
    auto *topRow = new QHBoxLayout;
    topRow->addLayout(iconColumn);
    topRow->addLayout(textColumn);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->addWidget(buttons);
    auto *layout = new QVBoxLayout;
    layout->addLayout(topRow);
    layout->addLayout(buttonRow);
    setLayout(layout);

    // Drops the context-help button from the title bar. With SetFixedSize on the next line, the
    // dialog takes its layout's size hint and the user cannot resize it.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
