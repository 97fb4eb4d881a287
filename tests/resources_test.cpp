/*
 * Qt Test suite that checks the resource tree built into the program: the SVG and raster images,
 * the style sheet and the translation catalogues, plus how the sheet styles real widgets. Qt runs
 * the private slots in declaration order, with initTestCase once first and init and cleanup around
 * every test and data row, so each test gets its own IsolatedSettings. The helper MessageCatcher
 * routes Qt's log into the shared messages list, and messageHandlerCatchesParserWarnings proves
 * that it catches sheet warnings before styleSheetAppliesWithoutWarnings relies on an empty list.
 * The translation tests compare lupdate's extraction of the sources, the .ts catalogues and the
 * compiled .qm files. Tests that set the application style sheet reset it to empty at their end so
 * later tests start unstyled.
 */
#include "app/QualityDlg.h"
#include "resources/Resources.h"
#include "tests/support/IsolatedSettings.h"
#include "widgets/SliderSpinBox.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDirIterator>
#include <QFileDialog>
#include <QHeaderView>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QResource>
#include <QScrollArea>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QTreeView>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <memory>
#include <set>

// Declaration order is the run order, so messageHandlerCatchesParserWarnings must stay ahead of
// styleSheetAppliesWithoutWarnings, which depends on it.
class ResourcesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void imageFormatPluginsAreInstalled();
    void treeHoldsTheImages();
    void iconsAndTwinsLoad();
    void twinsAreGreyCopies();
    void disabledIconsShowTheirTwinAtToolBarSizes();
    void rasterImagesHaveTheirSizes();
    void everyPathTheStyleSheetNamesExists();
    void everyPathTheCodeNamesExists();
    void messageHandlerCatchesParserWarnings();
    void styleSheetAppliesWithoutWarnings();
    void sliderCaptionIsCentredOnlyInToolBars();
    void narrowToolBarShowsItsOverflowButton();
    void fileDialogViewsAreDark();
    void thirteenCataloguesAreListed();
    void cataloguesTranslateTheirContext_data();
    void cataloguesTranslateTheirContext();
    void localeWithCountryFallsBackToLanguage();
    void cataloguesTranslateEveryText_data();
    void cataloguesTranslateEveryText();

private:
    // Replaced in init and dropped in cleanup, so no test or data row sees another's settings.
    std::unique_ptr<IsolatedSettings> settings;
    // Filled on the first row of cataloguesTranslateEveryText and reused by later rows, so lupdate
    // runs once per run; if it found nothing the set stays empty and the next row tries again.
    QSet<QString> textsOfTheCode;
};

namespace {

// Icons of the actions and buttons, with whether each has a drawn disabled twin.
const QList<QPair<QString, bool>> icons{
    {"open", false}, {"save", true}, {"undo", true}, {"redo", true},
    {"zoom-in", true}, {"zoom-out", true}, {"zoom-to-fit", true}, {"normal-view", true},
    {"run", true}, {"clear", true}, {"view-diff", true},
    {"marker", false}, {"lasso", false}, {"polygon", false}, {"magic-wand", false},
    {"eraser", false}, {"line", false}, {"move", false}, {"red", false}, {"green", false},
    {"preferences", false}, {"information", false}, {"help", false},
    {"facebook", false}, {"twitter", false},
    {"arrow-down", false}, {"arrow-up", false}, {"checkbox-indicator", false},
};
// The only non-SVG files treeHoldsTheImages accepts under :/img.
const QStringList rasterImages{"fillora7-icon.png", "menubar-item.png", "texture.jpg"};

// Kept in name order because thirteenCataloguesAreListed compares it with the sorted .qm listing,
// and cataloguesTranslateTheirContext_data pairs it index by index with its list of translated
// words.
const QStringList languages{"ar", "de", "es", "fr", "it", "ja", "ko", "nb_NO",
                            "pt_BR", "ru", "sr", "tr", "zh"};

// Shared by collectMessages and the tests; MessageCatcher empties it when it starts.
QStringList messages;

// Installed as Qt's message handler; the type and context are ignored, only the text is kept.
void collectMessages(QtMsgType, const QMessageLogContext &, const QString &message)
{
    // The offscreen platform's notes on what it cannot do are not ours.
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        messages.append(message);
}

// Collects every message Qt logs while it lives.
class MessageCatcher
{
public:
    // Clearing before installing means a catcher sees only what is logged during its own lifetime;
    // the replaced handler is kept so the destructor can put it back.
    MessageCatcher() { messages.clear(); previous = qInstallMessageHandler(collectMessages); }
    ~MessageCatcher() { qInstallMessageHandler(previous); }

private:
    QtMessageHandler previous = nullptr;
};

// For example "save" gives ":/img/save.svg".
QString svgPath(const QString &name)
{
    return QStringLiteral(":/img/%1.svg").arg(name);
}

// For example "save" gives ":/img/save-disabled.svg", the drawn disabled twin.
QString twinPath(const QString &name)
{
    return QStringLiteral(":/img/%1-disabled.svg").arg(name);
}

// Opaque pixels only: antialiased edges blend with the transparent ground.
std::set<QRgb> opaqueColours(const QImage &picture)
{
    // ARGB32 makes every scan line an array of QRgb, which the cast below relies on, and is not
    // premultiplied, so an opaque pixel keeps its exact colour.
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(row[x]) == 255)
                colours.insert(row[x]);
    }
    return colours;
}

// Loads or renders the file at its natural size; a path that fails to load gives a null image and
// so an empty set, which the callers' count checks then reject.
std::set<QRgb> opaqueColours(const QString &path)
{
    return opaqueColours(QImage(path));
}

// One message of a translation source (.ts) file.
struct CatalogueMessage
{
    // Set from the last <name> element read, that is, the <context> the message sits in.
    QString context;
    QString source;
    QString comment;
    QString translation;
    // False when the translation carries a type attribute.
    bool finished = true;
};

// Streams the .ts XML and appends one message per <translation> element, so a message without one
// is never appended; it relies on source and comment coming before translation. Returns false if
// the file cannot be opened, the XML has an error or the list is still empty. The list is appended
// to and not cleared.
bool readCatalogue(const QString &path, QList<CatalogueMessage> &messages)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QXmlStreamReader xml(&file);
    QString context;
    CatalogueMessage message;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            // Resets source, comment and translation so nothing leaks from the previous message;
            // only the context carries over.
            message = CatalogueMessage{context, {}, {}, {}, true};
        } else if (xml.name() == QLatin1String("source")) {
            message.source = xml.readElementText();
        } else if (xml.name() == QLatin1String("comment")) {
            message.comment = xml.readElementText();
        } else if (xml.name() == QLatin1String("translation")) {
            message.finished = xml.attributes().value(QLatin1String("type")).isEmpty();
            // IncludeChildElements takes in the text of child elements too, so the forms of a
            // plural translation end up joined in one string.
            message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            messages.append(message);
        }
    }
    return !xml.hasError() && !messages.isEmpty();
}

// For example context QualityDlg and source Quality give `QualityDlg "Quality"`, and a comment x
// adds ` (x)`; two messages with the same key collapse to one when put in a set.
QString key(const CatalogueMessage &message)
{
    QString text = message.context + QLatin1String(" \"") + message.source + QLatin1Char('"');
    if (!message.comment.isEmpty())
        text += QLatin1String(" (") + message.comment + QLatin1Char(')');
    return text;
}

QSet<QString> keys(const QList<CatalogueMessage> &messages)
{
    QSet<QString> result;
    for (const CatalogueMessage &message : messages)
        result.insert(key(message));
    return result;
}

// The texts that pass through tr() now, found as scripts/update-translations finds them.
QList<CatalogueMessage> extractTextsOfTheCode()
{
    // Runs lupdate over the source folders into a .ts file in a temporary folder and reads it back
    // while the folder still exists. A timeout after 60 seconds, a crash or a non-zero exit leaves
    // the list empty, which cataloguesTranslateEveryText reports.
    QList<CatalogueMessage> messages;
    QTemporaryDir folder;
    const QString ts = folder.filePath(QStringLiteral("code.ts"));
    QProcess lupdate;
    // The folder names in the arguments are relative to this working directory.
    lupdate.setWorkingDirectory(QStringLiteral(FILLORA_SOURCE_DIR));
    lupdate.start(QStringLiteral(FILLORA_LUPDATE),
                  {"-silent", "-locations", "none", "-I", ".", "app", "widgets", "document", "tools", "view", "-ts", ts});
    if (lupdate.waitForFinished(60000) && lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0)
        readCatalogue(ts, messages);
    return messages;
}

// For example "Saved %1 of %L2" gives ["%1", "%L2"]; sorting lets a translation reorder
// placeholders, but it may not add, drop or change one.
QStringList placeholders(const QString &text)
{
    static const QRegularExpression placeholder(QStringLiteral("%L?\\d+"));
    QStringList found;
    for (auto match = placeholder.globalMatch(text); match.hasNext();)
        found.append(match.next().captured());
    found.sort();
    return found;
}

// A window with every kind of widget the sheet styles, including the tool
// buttons it addresses by name, so that applying the sheet evaluates all rules.
QMainWindow *makeStyledWindow()
{
    // The caller owns the returned window; every widget below belongs to it through its parent.
    auto *window = new QMainWindow;
    window->menuBar()->addMenu(QStringLiteral("File"))->addAction(QStringLiteral("Open"));
    window->statusBar()->showMessage(QStringLiteral("Ready"));
    auto *bar = window->addToolBar(QStringLiteral("Fillora"));
    const QStringList names{"undoBtn", "filloraBtn", "clearBtn", "helpBtn", "maskBtn", "donorBtn",
                            "markerBtn", "lassoBtn", "polygonalLassoBtn", "magicWandBtn",
                            "eraserBtn", "lineBtn", "moveBtn"};
    for (const QString &name : names) {
        // Each tool button gets the name the sheet uses for it, through the widget the bar made
        // for the action.
        QAction *action = bar->addAction(QIcon(svgPath("run")), name);
        action->setCheckable(true);
        bar->widgetForAction(action)->setObjectName(name);
    }
    // The last action is still moveBtn's here, because the slider control is added after it;
    // giving that button a menu brings in the sheet's rules for menu buttons.
    auto *line = qobject_cast<QToolButton *>(bar->widgetForAction(bar->actions().last()));
    line->setMenu(new QMenu(line));
    line->setPopupMode(QToolButton::MenuButtonPopup);
    // A two-line caption, as in a real tool bar.
    auto *control = new SliderSpinBox;
    control->label->setText(QStringLiteral("Marker\nSize"));
    bar->addWidget(control);
    // A second bar on the left side with a separator, so the rules for vertical bars and
    // separators are evaluated too.
    auto *left = new QToolBar;
    left->addAction(QIcon(svgPath("marker")), QStringLiteral("Marker"));
    left->addSeparator();
    window->addToolBar(Qt::LeftToolBarArea, left);

    auto *central = new QScrollArea;
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    auto *combo = new QComboBox;
    combo->addItems({"English", "Deutsch"});
    layout->addWidget(combo);
    layout->addWidget(new QLineEdit(QStringLiteral("someone@example.com")));
    auto *check = new QCheckBox(QStringLiteral("Show this on startup"));
    check->setChecked(true);
    layout->addWidget(check);
    layout->addWidget(new QGroupBox(QStringLiteral("Group")));
    auto *progress = new QProgressBar;
    progress->setValue(40);
    layout->addWidget(progress);
    auto *list = new QListWidget;
    list->addItems({"one", "two", "three"});
    list->setCurrentRow(1);
    layout->addWidget(list);
    layout->addWidget(new QPushButton(QStringLiteral("Subscribe")));
    // Larger than the 640 by 480 window, so the scroll area shows its scroll bars.
    content->setMinimumSize(900, 900);
    central->setWidget(content);
    window->setCentralWidget(central);
    window->resize(640, 480);
    return window;
}

} // namespace

// Runs once before the first test; everything after it reads through Resources or the resource
// paths.
void ResourcesTest::initTestCase()
{
    Resources::initialise();
}

// The quality dialog reads its start value from the settings.
void ResourcesTest::init()
{
    settings = std::make_unique<IsolatedSettings>();
}

void ResourcesTest::cleanup()
{
    settings.reset();
}

// Without these plugins the .svg resources would not load.
void ResourcesTest::imageFormatPluginsAreInstalled()
{
    const QList<QByteArray> formats = QImageReader::supportedImageFormats();
    QVERIFY2(formats.contains("svg"), "the SVG image-format plugin (libqt5svg5) is missing");
    QVERIFY2(formats.contains("tiff"), "the TIFF plugin (qt5-image-formats-plugins) is missing");
}

void ResourcesTest::treeHoldsTheImages()
{
    // 3 raster images, 28 icons and the 10 twins in the table give the 41 files.
    QStringList expected = rasterImages;
    for (const auto &[name, hasTwin] : icons) {
        expected.append(name + ".svg");
        if (hasTwin)
            expected.append(name + "-disabled.svg");
    }
    expected.sort();
    QStringList present = QDir(QStringLiteral(":/img")).entryList(QDir::Files);
    present.sort();
    QCOMPARE(present, expected);
    // The explicit count also pins the table: adding an icon both here and on disk still fails
    // until this number changes.
    QCOMPARE(present.size(), 41);
    QVERIFY(QFile::exists(QStringLiteral(":/style.css")));

    // The style sheet, every image and every catalogue must be stored without compression.
    QStringList entries{QStringLiteral(":/style.css")};
    for (const QString folder : {":/img", ":/translations"})
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            entries.append(folder + QLatin1Char('/') + name);
    for (const QString &entry : entries)
        QVERIFY2(QResource(entry).compressionAlgorithm() == QResource::NoCompression, qPrintable(entry));
}

void ResourcesTest::iconsAndTwinsLoad()
{
    for (const auto &[name, hasTwin] : icons) {
        // The icon is checked through a rendered 32 by 32 pixmap as well as a direct load, so a
        // file that exists but does not draw fails.
        const QIcon icon(svgPath(name));
        QVERIFY2(!icon.pixmap(32, 32).isNull(), qPrintable(name));
        QVERIFY2(!QPixmap(svgPath(name)).isNull(), qPrintable(name));
        if (hasTwin)
            QVERIFY2(!QPixmap(twinPath(name)).isNull(), qPrintable(name));
    }
    // The drawing grid: 64 units square, the style-sheet arrows 100.
    QCOMPARE(QImage(svgPath("open")).size(), QSize(64, 64));
    QCOMPARE(QImage(svgPath("arrow-up")).size(), QSize(100, 100));
}

void ResourcesTest::twinsAreGreyCopies()
{
    // Exact colours: each original with a twin must have opaque white (green for run), its twin
    // opaque grey and neither white nor green.
    const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
    const QRgb green = qRgb(0x00, 0xDC, 0x00);
    const QRgb grey = qRgb(0x96, 0x96, 0x96);
    for (const auto &[name, hasTwin] : icons) {
        if (!hasTwin)
            continue;
        const std::set<QRgb> original = opaqueColours(svgPath(name));
        const std::set<QRgb> twin = opaqueColours(twinPath(name));
        QVERIFY2(original.count(name == "run" ? green : white), qPrintable(name));
        QVERIFY2(twin.count(grey), qPrintable(name));
        QVERIFY2(!twin.count(white) && !twin.count(green), qPrintable(name));
    }
    // Two icons without twins, checked for their own fill colours.
    QVERIFY(opaqueColours(svgPath("red")).count(qRgb(0xDC, 0, 0)));
    QVERIFY(opaqueColours(svgPath("help")).count(qRgb(0xFF, 0xFF, 0)));
}

void ResourcesTest::disabledIconsShowTheirTwinAtToolBarSizes()
{
    const QRgb white = qRgb(0xFF, 0xFF, 0xFF);
    const QRgb grey = qRgb(0x96, 0x96, 0x96);
    for (const auto &[name, hasTwin] : icons) {
        if (!hasTwin)
            continue;
        // The disabled pixmaps at both tool bar sizes must show the twin's grey and no white,
        // while the normal mode keeps the white of the original (run has green instead, so it is
        // skipped).
        const QIcon icon = Resources::iconWithDisabledTwin(name);
        for (const int size : {32, 64}) {
            const std::set<QRgb> disabled = opaqueColours(icon.pixmap(size, QIcon::Disabled).toImage());
            const QString where = QStringLiteral("%1 at %2").arg(name).arg(size);
            QVERIFY2(disabled.count(grey) && !disabled.count(white), qPrintable(where));
        }
        if (name != "run")
            QVERIFY(opaqueColours(icon.pixmap(32).toImage()).count(white));
    }
    // Plain Resources::icon must also give a 32 by 32 pixmap at 32.
    QCOMPARE(Resources::icon("open").pixmap(32).size(), QSize(32, 32));
}

void ResourcesTest::rasterImagesHaveTheirSizes()
{
    const QImage icon(QStringLiteral(":/img/fillora7-icon.png"));
    QCOMPARE(icon.size(), QSize(128, 128));
    QVERIFY(icon.hasAlphaChannel());
    // A transparent corner shows the icon keeps its alpha.
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);

    const QImage underline(QStringLiteral(":/img/menubar-item.png"));
    QCOMPARE(underline.size(), QSize(300, 10));
    // Exact colour at the left end; the bottom middle must be darker still.
    QCOMPARE(underline.pixel(0, 0), qRgb(0x2B, 0x2B, 0x2B));
    QVERIFY(qGray(underline.pixel(150, 9)) < 0x2B);

    // RGB32 gives QRgb scan lines for the loop below; darkest and lightest start at opposite ends
    // so the first pixel sets both.
    const QImage texture = QImage(QStringLiteral(":/img/texture.jpg")).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(texture.size(), QSize(400, 400));
    qint64 sum = 0;
    int darkest = 255;
    int lightest = 0;
    for (int y = 0; y < texture.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(texture.constScanLine(y));
        for (int x = 0; x < texture.width(); ++x) {
            sum += qGray(row[x]);
            darkest = qMin(darkest, qGray(row[x]));
            lightest = qMax(lightest, qGray(row[x]));
        }
    }
    // The mean grey over all 160000 pixels must lie between 20 and 70.
    const int mean = int(sum / (400 * 400));
    QVERIFY2(mean > 20 && mean < 70, "the texture is dark grey");
    QVERIFY2(lightest > darkest, "the texture is not flat");
}

void ResourcesTest::everyPathTheStyleSheetNamesExists()
{
    const QString sheet = Resources::styleSheet();
    QVERIFY(!sheet.isEmpty());
    // Captures everything between "url(" and ")", so quotes would be part of the path and the
    // expected set has none.
    const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
    QSet<QString> named;
    for (auto match = url.globalMatch(sheet); match.hasNext();)
        named.insert(match.next().captured(1));
    const QSet<QString> expected{":/img/texture.jpg", ":/img/menubar-item.png", ":/img/arrow-down.svg",
                                 ":/img/arrow-up.svg", ":/img/checkbox-indicator.svg"};
    // Equality means a new url in the sheet must also be added to the expected set.
    QCOMPARE(named, expected);
    for (const QString &path : named)
        QVERIFY2(QFile::exists(path), qPrintable(path));
}

void ResourcesTest::everyPathTheCodeNamesExists()
{
    // Paths written out whole in the program's sources.
    const QRegularExpression literal(QStringLiteral("\":(/[^\"]+)\""));
    int seen = 0;
    for (const QString folder : {"app", "widgets", "view", "tools", "document", "resources"}) {
        QDirIterator files(QStringLiteral(FILLORA_SOURCE_DIR "/") + folder,
                           {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = literal.globalMatch(text); match.hasNext();) {
                const QString path = QLatin1Char(':') + match.next().captured(1);
                if (path.contains(QLatin1Char('%')))
                    continue; // a pattern, filled in at run time; the icon tests cover those names
                ++seen;
                // Paths ending in a slash, and the translations folder, must exist as folders; all
                // others as files.
                if (path.endsWith(QLatin1Char('/')) || path == ":/translations")
                    QVERIFY2(QDir(path).exists(), qPrintable(path));
                else
                    QVERIFY2(QFile::exists(path), qPrintable(file.fileName() + ": " + path));
            }
        }
    }
    // Guards against a wrong source folder passing with nothing checked.
    QVERIFY(seen > 0);
}

void ResourcesTest::messageHandlerCatchesParserWarnings()
{
    MessageCatcher catcher;
    // The closing brace is missing; polishing a widget makes Qt parse the sheet, which should log
    // a warning.
    qApp->setStyleSheet(QStringLiteral("QWidget { color: #D3D3D3 "));
    QWidget widget;
    widget.ensurePolished();
    qApp->setStyleSheet(QString());
    QVERIFY2(!messages.isEmpty(), "a broken sheet must be reported, or the next test proves nothing");
}

void ResourcesTest::styleSheetAppliesWithoutWarnings()
{
    // The catcher is set up before the sheet so that warnings from parsing it are also caught.
    MessageCatcher catcher;
    qApp->setStyleSheet(Resources::styleSheet());
    QScopedPointer<QMainWindow> window(makeStyledWindow());
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.data()));
    QualityDlg dialog(window.data());
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    // The first menu bar action is the File menu made in makeStyledWindow.
    QMenu *menu = window->menuBar()->actions().first()->menu();
    menu->popup(window->mapToGlobal(QPoint(10, 10)));
    // Gives the popup time to show; grabbing each window then forces it to paint, so rules used
    // only while painting are evaluated.
    QTest::qWait(50);
    window->grab();
    dialog.grab();
    menu->grab();
    menu->close();
    // The sheet is reset before the check so a failure does not leave it applied; the caught
    // messages form the failure text.
    qApp->setStyleSheet(QString());
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
}

void ResourcesTest::sliderCaptionIsCentredOnlyInToolBars()
{
    qApp->setStyleSheet(Resources::styleSheet());
    QMainWindow window;
    auto *bar = window.addToolBar(QStringLiteral("Marker"));
    auto *inBar = new SliderSpinBox;
    inBar->label->setText(QStringLiteral("Marker\nSize"));
    bar->addWidget(inBar);
    QualityDlg dialog;
    window.show();
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));

    // Inside a tool bar the caption is centred, bold and taller than one line, as it has two.
    QCOMPARE(inBar->label->alignment(), Qt::AlignCenter);
    QVERIFY(inBar->label->font().bold());
    QVERIFY(inBar->label->height() > inBar->label->fontMetrics().height());
    // The dialog's slider control keeps an uncentred, normal-weight caption.
    QVERIFY(dialog.qualityBox->label->alignment() != Qt::AlignCenter);
    QVERIFY(!dialog.qualityBox->label->font().bold());
    // Width limits of every slider control.
    QVERIFY(inBar->minimumWidth() > 0);
    QVERIFY(inBar->maximumWidth() < QWIDGETSIZE_MAX);
    QVERIFY(inBar->maximumWidth() > inBar->minimumWidth());
    qApp->setStyleSheet(QString());
}

namespace {

// Pixels of a widget's picture at least as light as the style sheet's text.
int lightPixels(QWidget *widget)
{
    const QImage picture = widget->grab().toImage();
    int light = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            light += qGray(row[x]) >= 0xC0;
    }
    return light;
}

} // namespace

void ResourcesTest::narrowToolBarShowsItsOverflowButton()
{
    qApp->setStyleSheet(Resources::styleSheet());
    QMainWindow window;
    QToolBar *bar = window.addToolBar(QStringLiteral("View"));
    bar->setIconSize(QSize(32, 32));
    for (const char *name : {"zoom-in", "zoom-out", "normal-view", "zoom-to-fit", "clear", "run"})
        bar->addAction(Resources::icon(QLatin1String(name)), QLatin1String(name));
    // At 150 pixels wide the six 32-pixel buttons cannot all fit, so the bar shows its extension
    // button, found by the object name Qt's tool bar gives it.
    window.resize(150, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    auto *overflow = bar->findChild<QToolButton *>(QStringLiteral("qt_toolbar_ext_button"));
    QVERIFY(overflow);
    QVERIFY(overflow->isVisible());
    // It draws its arrow, so the user can find the buttons that have no room.
    QVERIFY(lightPixels(overflow) > 4);
    qApp->setStyleSheet(QString());
}

void ResourcesTest::fileDialogViewsAreDark()
{
    qApp->setStyleSheet(Resources::styleSheet());
    QTemporaryDir folder;
    // An empty file gives the folder exactly one row; QTRY_COMPARE below waits because the
    // dialog's model fills in the background.
    QFile(folder.filePath(QStringLiteral("photo.jpg"))).open(QIODevice::WriteOnly);
    QFileDialog dialog(nullptr, QStringLiteral("Open Image"), folder.path());
    // The non-native dialog uses Qt widgets that the sheet can style.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setViewMode(QFileDialog::Detail);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto *view = dialog.findChild<QTreeView *>();
    QVERIFY(view);
    QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 1);
    // Light-grey names on a white list could not be read.
    const QImage list = view->viewport()->grab().toImage();
    // A pixel near the bottom-right corner of the viewport and one in the middle of the header
    // must both be darker than 0x60.
    QVERIFY2(qGray(list.pixel(list.width() - 2, list.height() - 2)) < 0x60, "the list is light");
    const QImage header = view->header()->grab().toImage();
    QVERIFY2(qGray(header.pixel(header.width() / 2, header.height() / 2)) < 0x60, "the header is light");
    qApp->setStyleSheet(QString());
}

void ResourcesTest::thirteenCataloguesAreListed()
{
    // Only the per-language catalogues match; the listing comes back sorted by name.
    const QStringList listed = QDir(QStringLiteral(":/translations")).entryList({"fillora*.qm"});
    QStringList expected;
    for (const QString &code : languages)
        expected.append(QStringLiteral("fillora_%1.qm").arg(code));
    QCOMPARE(listed, expected);
    // With no fillora.qm, loading fillora_en cannot fall back to a base catalogue after dropping
    // the _en suffix, so it fails.
    QVERIFY(!QFile::exists(QStringLiteral(":/translations/fillora.qm")));
    QVERIFY(!QTranslator().load(QStringLiteral("fillora_en"), QStringLiteral(":/translations")));
}

void ResourcesTest::cataloguesTranslateTheirContext_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("quality");
    // Index by index the expected translation of Quality for each language code.
    const QStringList qualities{"الجودة", "Qualität", "Calidad", "Qualité", "Qualità", "品質", "품질",
                                "Kvalitet", "Qualidade", "Качество", "Квалитет", "Kalite", "质量"};
    for (int i = 0; i < languages.size(); ++i)
        QTest::newRow(qPrintable(languages.at(i))) << languages.at(i) << qualities.at(i);
}

void ResourcesTest::cataloguesTranslateTheirContext()
{
    QFETCH(QString, code);
    QFETCH(QString, quality);
    QTranslator translator;
    QVERIFY(translator.load(QStringLiteral("fillora_") + code, QStringLiteral(":/translations")));
    QCOMPARE(translator.translate("QualityDlg", "Quality"), quality);
    // Cancel must be translated to something other than the English word.
    const QString cancel = translator.translate("QualityDlg", "Cancel");
    QVERIFY(!cancel.isEmpty() && cancel != QLatin1String("Cancel"));

    // The context is the class name, so the dialog picks the catalogue up.
    QVERIFY(qApp->installTranslator(&translator));
    QualityDlg dialog;
    QCOMPARE(dialog.windowTitle(), quality);
    QCOMPARE(dialog.qualityBox->label->text(), quality);
    QVERIFY(qApp->removeTranslator(&translator));
}

void ResourcesTest::localeWithCountryFallsBackToLanguage()
{
    QTranslator austrian;
    // There is no fillora_de_AT.qm; load drops the _AT suffix and finds fillora_de.qm, while pt_BR
    // has its own file.
    QVERIFY(austrian.load(QStringLiteral("fillora_de_AT"), QStringLiteral(":/translations")));
    QCOMPARE(austrian.translate("QualityDlg", "Quality"), QStringLiteral("Qualität"));
    QTranslator brazilian;
    QVERIFY(brazilian.load(QStringLiteral("fillora_pt_BR"), QStringLiteral(":/translations")));
    QCOMPARE(brazilian.translate("QualityDlg", "Cancel"), QStringLiteral("Cancelar"));
}

void ResourcesTest::cataloguesTranslateEveryText_data()
{
    QTest::addColumn<QString>("code");
    for (const QString &code : languages)
        QTest::newRow(qPrintable(code)) << code;
}

void ResourcesTest::cataloguesTranslateEveryText()
{
    QFETCH(QString, code);
    // Filled on first use; see textsOfTheCode.
    if (textsOfTheCode.isEmpty())
        textsOfTheCode = keys(extractTextsOfTheCode());
    QVERIFY2(!textsOfTheCode.isEmpty(), "lupdate found no texts in the code");

    QList<CatalogueMessage> catalogue;
    QVERIFY2(readCatalogue(QStringLiteral(FILLORA_SOURCE_DIR "/resources/translations/fillora_%1.ts").arg(code),
                           catalogue), qPrintable(code));
    const QSet<QString> listed = keys(catalogue);
    // Missing are texts in the code but not in the catalogue; stale are catalogue texts no longer
    // in the code.
    const QStringList missing = (textsOfTheCode - listed).values();
    const QStringList stale = (listed - textsOfTheCode).values();
    QVERIFY2(missing.isEmpty() && stale.isEmpty(),
             qPrintable(QStringLiteral("run scripts/update-translations; missing: %1; no longer in the code: %2")
                            .arg(missing.join(" | "), stale.join(" | "))));

    QTranslator translator;
    // The compiled catalogue, loaded by its full resource path.
    QVERIFY(translator.load(QStringLiteral(":/translations/fillora_%1.qm").arg(code)));
    for (const CatalogueMessage &message : catalogue) {
        const QString where = code + QLatin1String(": ") + key(message);
        QVERIFY2(message.finished, qPrintable(where + " is not finished"));
        QVERIFY2(!message.translation.isEmpty(), qPrintable(where + " is empty"));
        // Names such as Fillora stay as they are; a phrase never reads as in English.
        QVERIFY2(!message.source.contains(QLatin1Char(' ')) || message.translation != message.source,
                 qPrintable(where + " is a copy of the English text"));
        // Context, source and comment as disambiguation, null when empty, must give the .ts
        // translation, so the .qm must have been built from the current .ts.
        const QString compiled = translator.translate(message.context.toUtf8().constData(),
                                                      message.source.toUtf8().constData(),
                                                      message.comment.isEmpty() ? nullptr : message.comment.toUtf8().constData());
        QVERIFY2(compiled == message.translation, qPrintable(where + " compiles to " + compiled));
        // Placeholders, line breaks and a trailing ellipsis must match the English source.
        QVERIFY2(placeholders(message.translation) == placeholders(message.source),
                 qPrintable(where + " has other placeholders: " + message.translation));
        QVERIFY2(message.translation.count(QLatin1Char('\n')) == message.source.count(QLatin1Char('\n')),
                 qPrintable(where + " has other line breaks: " + message.translation));
        QVERIFY2(message.translation.endsWith(QLatin1String("...")) == message.source.endsWith(QLatin1String("...")),
                 qPrintable(where + " gains or loses the trailing dots: " + message.translation));
    }
}

// Creates the application and runs the slots; the .moc include is needed because the Q_OBJECT
// class is declared in a .cpp file.
QTEST_MAIN(ResourcesTest)
#include "resources_test.moc"
