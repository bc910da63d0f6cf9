// Every window under a dark desktop palette and under the light one: each text the windows
// colour themselves (labels, buttons, grid cells, the painted grids and panels, the help pages)
// has a contrast of at least 4.5:1 with the background it is drawn on, and the light palette
// keeps the design's colours. Set TESSARO_THEME_SHOTS to a folder to keep a picture of every
// window as the test saw it.
#include "ui/abbrevform.h"
#include "ui/aboutform.h"
#include "ui/davutils_ui.h"
#include "ui/helpwindow.h"
#include "ui/indexgridmodel.h"
#include "ui/listwins.h"
#include "ui/mainform.h"
#include "ui/numbertestform.h"
#include "ui/picknumbers.h"
#include "ui/testdriveform.h"
#include "ui/themecolor.h"
#include "ui/viewwheel.h"
#include "ui/wincheck.h"
#include "ui/wininfoform.h"

#include "base/config.h"
#include "base/runlog.h"
#include "base/settingspath.h"
#include "check/prizes.h"
#include "check/wincheck_fixtures.h"
#include "core/filteredwheel.h"
#include "history/qvh.h"
#include "platform/shellopen.h"
#include "support/fixtures.h"
#include "support/game_fixtures.h"
#include "support/wheel_fixtures.h"
#include "version.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextBrowser>
#include <QToolButton>
#include <gtest/gtest.h>
#include <functional>
#include <map>
#include <memory>

namespace {

// Any ink and background pair whose ratio falls below this value is a fault.
constexpr double kMinimum = 4.5;

// Evaluates list once and, on failure, prints every fault on its own line. The do/while makes the
// macro a single statement, usable under an unbraced if.
#define EXPECT_NO_FAULTS(list)                                                                                         \
    do {                                                                                                               \
        const QStringList found_ = (list);                                                                             \
        EXPECT_TRUE(found_.isEmpty()) << found_.join(u'\n').toStdString();                                             \
    } while (false)

// The same colours go into the Active, Inactive and Disabled groups, with grey 0x80 for disabled
// text, so windows look alike whether focused or not. The checks below read the Active group.
QPalette DarkPalette()
{
    QPalette p;
    const QColor window(0x35, 0x35, 0x35), base(0x2A, 0x2A, 0x2A), text(0xEE, 0xEE, 0xEE);
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Window, window);
        p.setColor(g, QPalette::WindowText, g == QPalette::Disabled ? QColor(0x80, 0x80, 0x80) : text);
        p.setColor(g, QPalette::Base, base);
        p.setColor(g, QPalette::AlternateBase, window);
        p.setColor(g, QPalette::ToolTipBase, window);
        p.setColor(g, QPalette::ToolTipText, text);
        p.setColor(g, QPalette::PlaceholderText, QColor(0xA0, 0xA0, 0xA0));
        p.setColor(g, QPalette::Text, g == QPalette::Disabled ? QColor(0x80, 0x80, 0x80) : text);
        p.setColor(g, QPalette::Button, window);
        p.setColor(g, QPalette::ButtonText, g == QPalette::Disabled ? QColor(0x80, 0x80, 0x80) : text);
        p.setColor(g, QPalette::BrightText, Qt::red);
        p.setColor(g, QPalette::Link, QColor(0x5A, 0xA8, 0xF0));
        p.setColor(g, QPalette::Highlight, QColor(0x2A, 0x82, 0xDA));
        p.setColor(g, QPalette::HighlightedText, Qt::white);
        p.setColor(g, QPalette::Light, QColor(0x50, 0x50, 0x50));
        p.setColor(g, QPalette::Midlight, QColor(0x45, 0x45, 0x45));
        p.setColor(g, QPalette::Mid, QColor(0x30, 0x30, 0x30));
        p.setColor(g, QPalette::Dark, QColor(0x20, 0x20, 0x20));
        p.setColor(g, QPalette::Shadow, Qt::black);
    }
    return p;
}

// The colours a brush paints: its colour, or every stop of its gradient.
std::vector<QColor> BrushColours(const QBrush &brush)
{
    // Gradient positions are dropped, and every stop is checked as if it filled the whole
    // background. A two-stop gradient therefore gives two colours.
    if (const QGradient *g = brush.gradient()) {
        std::vector<QColor> out;
        for (const auto &stop : g->stops())
            out.push_back(stop.second);
        return out;
    }
    return {brush.color()};
}

// What a widget is drawn on: the first of it and its parents that fills its background.
std::vector<QColor> BackgroundOf(const QWidget *w)
{
    // A window counts even without autoFillBackground, since it paints its own background. The
    // first widget that fills gives its active brush's colours.
    for (; w; w = w->parentWidget())
        if (w->autoFillBackground() || w->isWindow())
            return BrushColours(w->palette().brush(QPalette::Active, w->backgroundRole()));
    // Reached when w is null, in which case the application's window colour is assumed.
    return {QApplication::palette().color(QPalette::Window)};
}

// The colours rich text gives its pieces ("color:#ffff00", "<font color=...>").
std::vector<QColor> RichTextColours(const QString &text)
{
    // The expression is compiled once. The six-digit form is tried before the three-digit one, so
    // "#ffff00" is not cut to "#fff". A word such as red in <font color="red"> is captured as
    // well.
    static const QRegularExpression colour(
        QStringLiteral("color\\s*[:=]\\s*\"?(#[0-9a-fA-F]{6}|#[0-9a-fA-F]{3}|[a-zA-Z]+)"));
    std::vector<QColor> out;
    for (auto it = colour.globalMatch(text); it.hasNext();) {
        // Names that QColor cannot parse are dropped by the validity check.
        const QColor c = QColor::fromString(it.next().captured(1));
        if (c.isValid())
            out.push_back(c);
    }
    return out;
}

// Labels a fault with the object's name, or its class name when it has none, followed by the first
// 30 characters of its text.
QString Name(const QObject *o, const QString &text)
{
    return (o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className()) : o->objectName())
           + QStringLiteral(" \"") + text.left(30) + QStringLiteral("\"");
}

QString Pair(const QColor &fg, const QColor &bg)
{
    // Formats a pair as in "#000000 on #ffffff = 21.00", with the ratio given to two decimals.
    return QStringLiteral("%1 on %2 = %3").arg(fg.name(), bg.name()).arg(ContrastRatio(fg, bg), 0, 'f', 2);
}

// Text on background: every pair of their colours reads.
void Expect(QStringList &faults, const QString &what, const std::vector<QColor> &inks, const std::vector<QColor> &backs)
{
    // Every ink is checked against every background, so two inks on a two-stop gradient give four
    // checks. Each failing pair becomes its own fault line.
    for (const QColor &ink : inks)
        for (const QColor &back : backs)
            if (ContrastRatio(ink, back) < kMinimum)
                faults << what + QStringLiteral(": ") + Pair(ink, back);
}

// The most common colour of a rectangle of a picture and the colour of its pixel that differs
// most from it: a text's background and its ink.
std::pair<QColor, QColor> BackAndInk(const QImage &image, const QRect &rect)
{
    // Alpha is forced to opaque, so pixels that differ only in alpha count as one colour. A
    // rectangle outside the image leaves counts empty, which makes both back and ink black.
    std::map<QRgb, int> counts;
    const QRect r = rect.intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000u];
    // The strict > keeps the first of equally common colours, which is the lowest QRgb value in
    // the map's order.
    QRgb back = 0;
    int most = -1;
    for (const auto &[c, n] : counts)
        if (n > most) {
            most = n;
            back = c;
        }
    // Ink starts as the background, so a single-colour rectangle returns ink equal to back at
    // ratio 1 and fails. Rectangles must therefore hold text.
    QColor ink = QColor::fromRgb(back);
    // The pixel farthest in contrast from the background is taken as the ink, and anti-aliased
    // edge pixels in between are ignored.
    for (const auto &[c, n] : counts)
        if (ContrastRatio(QColor::fromRgb(c), QColor::fromRgb(back)) > ContrastRatio(ink, QColor::fromRgb(back)))
            ink = QColor::fromRgb(c);
    return {QColor::fromRgb(back), ink};
}

// Text painted into rect of widget reads: from the pixels, as the player sees it.
void ExpectPainted(QStringList &faults, const QString &what, QWidget *widget, const QRect &rect)
{
    // grab renders the widget afresh at the screen's device pixel ratio, and the logical rect is
    // scaled to match. At ratio 2, QRect(6, 4, 100, 14) becomes a 200 x 28 area at (12, 8).
    const QImage image = widget->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QRect scaled(QPoint(int(rect.left() * ratio), int(rect.top() * ratio)), rect.size() * ratio);
    const auto [back, ink] = BackAndInk(image, scaled);
    if (ContrastRatio(back, ink) < kMinimum)
        faults << what + QStringLiteral(" (painted): ") + Pair(ink, back);
}

// Every visible label, button and grid cell of the window with its own colours.
QStringList LowContrast(QWidget *window)
{
    // Only widgets that are visible within the window, enabled and carrying non-blank text are
    // checked.
    QStringList faults;
    for (QLabel *label : window->findChildren<QLabel *>()) {
        if (!label->isVisibleTo(window) || !label->isEnabled() || label->text().trimmed().isEmpty())
            continue;
        // Labels that are not plain text, whether rich or auto, add each colour named in their
        // markup as a further ink.
        std::vector<QColor> inks{label->palette().color(QPalette::Active, label->foregroundRole())};
        if (label->textFormat() != Qt::PlainText)
            for (const QColor &c : RichTextColours(label->text()))
                inks.push_back(c);
        Expect(faults, Name(label, label->text()), inks, BackgroundOf(label));
    }
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(window) || !button->isEnabled() || button->text().trimmed().isEmpty())
            continue;
        const QColor ink = button->palette().color(QPalette::Active, button->foregroundRole());
        const auto *tool = qobject_cast<QToolButton *>(button);
        // Check boxes, radio buttons and auto-raised tool buttons draw their text on the parent's
        // background rather than on a button face. Other buttons are checked against the palette's
        // Button colour.
        const bool onParent =
            qobject_cast<QCheckBox *>(button) || qobject_cast<QRadioButton *>(button) || (tool && tool->autoRaise());
        // Style-sheet buttons paint their own face: the pixels tell.
        if (!button->styleSheet().isEmpty())
            ExpectPainted(faults, Name(button, button->text()), button, button->rect().adjusted(3, 3, -3, -3));
        else
            Expect(faults, Name(button, button->text()), {ink},
                   onParent ? BackgroundOf(button->parentWidget())
                            : std::vector<QColor>{button->palette().color(QPalette::Active, QPalette::Button)});
    }
    for (QAbstractItemView *view : window->findChildren<QAbstractItemView *>()) {
        if (!view->isVisibleTo(window) || !view->model())
            continue;
        const QAbstractItemModel *model = view->model();
        const QPalette &p = view->palette();
        // Checks at most the first 40 rows, across every column.
        for (int r = 0; r < std::min(model->rowCount(), 40); ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex index = model->index(r, c);
                const QString text = index.data().toString();
                if (text.trimmed().isEmpty() || text.contains(u'<'))
                    continue;
                const QVariant fg = index.data(Qt::ForegroundRole), bg = index.data(Qt::BackgroundRole);
                // A cell's own foreground and background roles win. Otherwise the cell is Text on
                // Base, or on AlternateBase for odd rows such as row 3 when the view alternates.
                const QColor ink =
                    fg.isValid() ? fg.value<QBrush>().color() : p.color(QPalette::Active, QPalette::Text);
                const QColor back = bg.isValid() ? bg.value<QBrush>().color()
                                                 : p.color(QPalette::Active, view->alternatingRowColors() && r % 2
                                                                                 ? QPalette::AlternateBase
                                                                                 : QPalette::Base);
                Expect(faults, Name(view, QStringLiteral("%1,%2 %3").arg(r).arg(c).arg(text)), {ink}, {back});
            }
    }
    return faults;
}

// Every piece of text of a rich-text document on its block's background.
QStringList LowContrast(const QTextDocument &doc, const QPalette &palette)
{
    QStringList faults;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        // A block without its own background is taken to sit on the palette's Base, and a
        // fragment's own background overrides that.
        const QBrush blockBack = block.blockFormat().background();
        const QColor back = blockBack.style() != Qt::NoBrush ? blockBack.color() : palette.color(QPalette::Base);
        // Fragments are runs of text that share one character format, so each colour change is
        // checked on its own.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment piece = it.fragment();
            if (!piece.isValid() || piece.text().trimmed().isEmpty())
                continue;
            const QTextCharFormat f = piece.charFormat();
            const QColor pieceBack = f.background().style() != Qt::NoBrush ? f.background().color() : back;
            const QColor ink =
                f.foreground().style() != Qt::NoBrush ? f.foreground().color() : palette.color(QPalette::Text);
            Expect(faults, QStringLiteral("\"%1\"").arg(piece.text().left(30)), {ink}, {pieceBack});
        }
    }
    return faults;
}

// Three rounds let events posted while earlier ones were handled, such as showing, layout and
// repaints, run as well.
void Settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The parameter is true for the dark palette and false for the light one.
class ThemeTest : public ::testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        for (const char *sub : {"home", "runtime", "settings", "program"})
            ASSERT_TRUE(QDir(fDir.path()).mkpath(QString::fromLatin1(sub)));
        // HOME, the runtime folder, the settings and the program path are pointed into the test's
        // own temporary folder.
        qputenv("HOME", Path("home").toUtf8());
        qputenv("XDG_RUNTIME_DIR", Path("runtime").toUtf8());
        SetSettingsFolderOverride(Path("settings"));
        SetProgramFilePathOverride(QDir(Path("program")).filePath(QStringLiteral("dodoruvo")));
        SetProgramCommandLineOverride(QString());
        // Message boxes answer Ok at once, and shell opens report success without opening
        // anything. The previous handlers are kept for TearDown.
        fPreviousRunner = SetMessageBoxRunner([](QMessageBox &) { return int(QMessageBox::Ok); });
        fPreviousShell = platform::SetShellOpenHandler([](const QString &, platform::ShellVerb) { return true; });
        // A 60-second delay keeps progress windows from showing during a test, and TearDown sets
        // it to 500.
        tRunProgress::SetShowDelay(60000);
        fStyle = QApplication::style()->name();
        fPalette = QApplication::palette();
        // Fusion draws with the application palette, so the palette set next is what the windows
        // paint.
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // The light run uses Fusion's own standard palette.
        QApplication::setPalette(Dark() ? DarkPalette() : QApplication::style()->standardPalette());
        // Every check rests on the palette matching the parameter, so a mismatch stops the test.
        ASSERT_EQ(IsDarkPalette(QApplication::palette()), Dark());
    }
    void TearDown() override
    {
        // Puts back the style, palette, delay and handlers that SetUp changed, then stops the log
        // and clears the program overrides.
        QApplication::setStyle(QStyleFactory::create(fStyle));
        QApplication::setPalette(fPalette);
        tRunProgress::SetShowDelay(500);
        platform::SetShellOpenHandler(fPreviousShell);
        SetMessageBoxRunner(fPreviousRunner);
        StopLog();
        ClearProgramOverrides();
    }

    bool Dark() const { return GetParam(); }
    QString Path(const char *sub) const { return QDir(fDir.path()).filePath(QString::fromLatin1(sub)); }

    // Shows the window, keeps its picture when asked, and checks it.
    QStringList Check(QWidget &window, const QString &name)
    {
        // The window is shown and settled first, so sizes, layout and visibility are final before
        // the picture and the checks. A shot is saved under a name such as dark-main.png, and
        // callers add their own checks to the returned list.
        window.show();
        Settle();
        // A window made before the palette changed would not follow it; none here is.
        EXPECT_EQ(IsDarkPalette(QApplication::palette()), Dark()) << name.toStdString();
        const QString shots = qEnvironmentVariable("TESSARO_THEME_SHOTS");
        if (!shots.isEmpty())
            window.grab().save(QDir(shots).filePath(QStringLiteral("%1-%2.png").arg(Dark() ? "dark" : "light", name)));
        return LowContrast(&window);
    }

    QTemporaryDir fDir;
    QString fStyle;
    QPalette fPalette;
    MessageBoxRunner fPreviousRunner;
    platform::ShellOpenHandler fPreviousShell;
};

// Gives the instances the readable names Light and Dark in place of 0 and 1.
std::string PaletteName(const ::testing::TestParamInfo<bool> &info)
{
    return info.param ? "Dark" : "Light";
}

} // namespace

// Under light, the role colours must equal the design's and ThemedStyleSheet must return a sheet
// unchanged. The contrast checks then run under both palettes.
TEST_P(ThemeTest, RoleColoursAreTheDesignsUnderLightAndReadUnderDark)
{
    const QPalette palette = QApplication::palette();
    if (!Dark()) {
        EXPECT_EQ(ThemeColor(tThemeRole::GridBand), QColor(0xFF, 0xFF, 0xC1));
        EXPECT_EQ(ThemeColor(tThemeRole::GridBase), QColor(Qt::white));
        EXPECT_EQ(ThemeColor(tThemeRole::Selection), QColor(176, 206, 244));
        EXPECT_EQ(ThemeColor(tThemeRole::Link), QColor(0, 0, 238));
        EXPECT_EQ(ThemedStyleSheet(QStringLiteral("h1 { color: #800000; }"), palette),
                  QStringLiteral("h1 { color: #800000; }"));
    }
    QStringList faults;
    const QColor base = ThemeColor(tThemeRole::GridBase), band = ThemeColor(tThemeRole::GridBand);
    Expect(faults, QStringLiteral("grid text"), {ThemeColor(tThemeRole::GridText)}, {base, band});
    Expect(faults, QStringLiteral("selected text"), {ThemeColor(tThemeRole::SelectionText)},
           {ThemeColor(tThemeRole::Selection)});
    Expect(faults, QStringLiteral("selected dim text"), {ThemeColor(tThemeRole::SelectionDim)},
           {ThemeColor(tThemeRole::Selection)});
    Expect(faults, QStringLiteral("link"), {ThemeColor(tThemeRole::Link)},
           {palette.color(QPalette::Window), palette.color(QPalette::Base)});
    Expect(faults, QStringLiteral("warning"), {ThemeColor(tThemeRole::Warning)}, {palette.color(QPalette::Window)});
    // The grey of a wheel out of reach is dimmed on purpose under the design's colours; under a
    // dark palette it still reads.
    if (Dark())
        Expect(faults, QStringLiteral("dim text"), {ThemeColor(tThemeRole::GridDim)}, {base, band});
    EXPECT_NO_FAULTS(faults);

    // The contrast itself, against the WCAG figures.
    EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
    // These lines pin ContrastRatio to known figures. Grey 0x76 on white sits just above kMinimum
    // at 4.54, and pure red on white sits below it at 4.0. Whatever ReadableOn gives for red and
    // white must reach kMinimum against red.
    EXPECT_NEAR(ContrastRatio(QColor(0x76, 0x76, 0x76), Qt::white), 4.54, 0.01);
    EXPECT_NEAR(ContrastRatio(Qt::red, Qt::white), 4.0, 0.01);
    EXPECT_GE(ContrastRatio(ReadableOn(Qt::red, Qt::white), Qt::red), kMinimum);
}

TEST_P(ThemeTest, MainWindowItsIndexAndSavedWheels)
{
    TKvrMainForm form;
    QStringList faults = Check(form, QStringLiteral("main"));
    // The index's cells, selected or not (the dimmed grey only where it must read).
    QAbstractItemView *grid = form.findChild<QAbstractItemView *>(QStringLiteral("kvrgrid"));
    // The grid is found by its object name, kvrgrid.
    ASSERT_NE(grid, nullptr);
    const QAbstractItemModel *model = grid->model();
    const QColor selection = grid->palette().color(QPalette::Active, QPalette::Highlight);
    // On every seventh row, in every column, each valid selected-text colour is checked against
    // the view's Highlight.
    for (int r = 0; r < model->rowCount(); r += 7)
        for (int c = 0; c < model->columnCount(); ++c) {
            const QModelIndex index = model->index(r, c);
            const QColor selected = index.data(tIndexGridModel::SelectedTextColourRole).value<QColor>();
            if (selected.isValid())
                Expect(faults, QStringLiteral("selected %1,%2").arg(r).arg(c), {selected}, {selection});
        }
    // Under light, faults naming #808080, the grey of wheels out of reach, are dropped, since that
    // grey is dimmed on purpose there.
    if (!Dark())
        faults.removeIf([](const QString &f) { return f.contains(QStringLiteral("#808080")); });
    EXPECT_NO_FAULTS(faults);
    // Each tab is made current and the whole form is checked again, because the checks skip
    // widgets that are not visible in the window.
    if (auto *tabs = form.findChild<QTabWidget *>())
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            Settle();
            QStringList tab = LowContrast(&form);
            if (!Dark())
                tab.removeIf([](const QString &f) { return f.contains(QStringLiteral("#808080")); });
            SCOPED_TRACE(i);
            EXPECT_NO_FAULTS(tab);
        }
}

TEST_P(ThemeTest, PickerAndItsNumbers)
{
    tFilteredWheel wheel(SequentialWheel(6, 12, 1, 49));
    TPickNumbers picker(wheel, {});
    QStringList faults = Check(picker, QStringLiteral("picker"));
    // Each of the six number states has its text colour checked on its cell colour.
    for (int state = 0; state < 6; ++state)
        Expect(faults, QStringLiteral("number state %1").arg(state), {TPickNumbers::CellTextColour(state)},
               {TPickNumbers::CellColour(state)});
    tSlotPad *pad = picker.findChild<tSlotPad *>();
    ASSERT_NE(pad, nullptr);
    // The heading strip starts 6 pixels in from each side and 4 from the top, and is 14 pixels
    // high.
    ExpectPainted(faults, QStringLiteral("slot pad heading"), pad, QRect(6, 4, pad->width() - 12, 14));
    EXPECT_NO_FAULTS(faults);
}

TEST_P(ThemeTest, ViewerRows)
{
    tFilteredWheel wheel(SequentialWheel(6, 12, 0, 49));
    TViewPrint viewer(wheel, tViewerContext{});
    QStringList faults = Check(viewer, QStringLiteral("viewer"));
    tWheelListView *rows = viewer.pbComb;
    // Row text is checked on both the odd and the even row colours.
    Expect(faults, QStringLiteral("wheel rows"), {rows->RowTextColor()}, {rows->OddRowColor(), rows->EvenRowColor()});
    const int top = rows->BandHeight();
    // These are the first two rows under the band. Row r starts one pixel below top + r *
    // RowHeight, is RowHeight - 2 high, and runs from the left edge to 60 pixels past
    // CombinationX. With a band of 20 and a row height of 18, row 1 covers y 21 to 36.
    for (int r = 0; r < 2; ++r)
        ExpectPainted(faults, QStringLiteral("row %1").arg(r + 1), rows,
                      QRect(0, top + r * rows->RowHeight() + 1, rows->CombinationX() + 60, rows->RowHeight() - 2));
    // Under light, odd rows are white and even rows are the same pale yellow as GridBand.
    if (!Dark()) {
        EXPECT_EQ(rows->OddRowColor(), QColor(Qt::white));
        EXPECT_EQ(rows->EvenRowColor(), QColor(0xFF, 0xFF, 0xC1));
    }
    EXPECT_NO_FAULTS(faults);
}

TEST_P(ThemeTest, WinCheckItsNumberPadAndWinningTickets)
{
    // The prize settings live in a file in the test's folder, and the history is the tiny fixture
    // one.
    tConfig config(fDir.filePath(QStringLiteral("settings.ini")));
    tQvh history;
    ASSERT_TRUE(OpenTinyHistory(history, TinyGame(), ThreeDrawings()));
    tWinCheckContext context;
    context.prizes.Config = &config;
    context.prizes.PickSize = 6;
    context.prizes.History = &history;
    tFilteredWheel wheel(SequentialWheel(6, 49, 0, 49));
    TWinCheck check(wheel, context);
    // Prepare runs before the window is shown and checked.
    check.Prepare();
    EXPECT_NO_FAULTS(Check(check, QStringLiteral("wincheck")));

    tWCNumPad pad(1, 49, {3, 9, 17, 22, 40, 41}, {7}, nullptr);
    QStringList faults = Check(pad, QStringLiteral("numpad"));
    // All 49 numbers are checked in both the hot and the plain state, giving 98 text-on-fill
    // checks.
    for (int v = 1; v <= 49; ++v)
        for (bool hot : {false, true})
            Expect(faults, QStringLiteral("number %1%2").arg(v).arg(hot ? " hot" : ""), {pad.TextColor(v, hot)},
                   {pad.FillColor(v, hot)});
    EXPECT_NO_FAULTS(faults);

    // The winners list is built for the history's drawing 3 with the default prizes.
    tListWinsInput input{{1, 2, 3, 4, 5, 6}, {7}, history.DrawDateCode(3), history.GameName(), history.DrawDateText(3),
                         DefaultPrizes(6, 1)};
    TListWins list(wheel, input);
    EXPECT_NO_FAULTS(Check(list, QStringLiteral("winners")));
}

TEST_P(ThemeTest, TestDriveNumberTestAndWinInfo)
{
    tQvh lotto;
    ASSERT_TRUE(lotto.OpenData(BundledHistoryBytes(QStringLiteral("can649")), QStringLiteral("can649.qvh")));
    // The end is set to the last drawing before the start of -30, which counts back from it as
    // stored negative starts do. The range is then the last 30 drawings.
    lotto.SetRangeEnd(lotto.DrawingCount());
    lotto.SetRangeStart(-30);
    tFilteredWheel wheel(SequentialWheel(6, 49, 0, 49));
    {
        tTestDriveContext context;
        context.history = &lotto;
        TTestDriveForm form(wheel, context);
        form.show();
        QElapsedTimer waited;
        waited.start();
        // Waits up to 60 seconds, handling events in 50 ms slices, until the drive has results.
        // The checks run either way.
        while (!form.Drive().Ready() && waited.elapsed() < 60000)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        QStringList faults = Check(form, QStringLiteral("testdrive"));
        // The panel's heading in 8 points, its rows in 10.
        QFont headFont = form.panTotal->font(), bodyFont = form.panTotal->font();
        // Heights are the font height plus 4, for an 8-point heading and 10-point rows. A heading
        // font 13 pixels high gives 17.
        headFont.setPointSize(8);
        bodyFont.setPointSize(10);
        const int head = QFontMetrics(headFont).height() + 4, row = QFontMetrics(bodyFont).height() + 4;
        ASSERT_FALSE(form.panTotal->Rows().empty());
        // Only the left half of the panel is sampled.
        const int half = form.panTotal->width() / 2;
        // The heading is inset 2 pixels from the left and 1 from the top. The row rectangle starts
        // 2 pixels below the heading and is trimmed 2 pixels at top and bottom.
        ExpectPainted(faults, QStringLiteral("totals heading"), form.panTotal, QRect(2, 1, half - 4, head - 2));
        ExpectPainted(faults, QStringLiteral("totals row"), form.panTotal, QRect(2, head + 2, half - 4, row - 4));
        EXPECT_NO_FAULTS(faults);
    }
    {
        tNumberTestContext context;
        context.history = &lotto;
        TNumberTestForm form(wheel, context);
        // The form must have results before its panel is sampled.
        ASSERT_TRUE(form.HasResults());
        QStringList faults = Check(form, QStringLiteral("numbertest"));
        tNumberTestPanel *panel = form.pnResults;
        const int rowH = panel->RowHeight();
        // Row 0 is the heading, and the first result row starts 2 pixels below it.
        ExpectPainted(faults, QStringLiteral("number test heading"), panel,
                      QRect(2, 1, panel->width() / 2 - 4, rowH - 2));
        ExpectPainted(faults, QStringLiteral("number test row"), panel,
                      QRect(2, rowH + 2, panel->width() / 2 - 4, rowH - 4));
        EXPECT_NO_FAULTS(faults);
    }
    TWinInfoForm info(SequentialWheel(10, 20, 8, 49), nullptr);
    EXPECT_NO_FAULTS(Check(info, QStringLiteral("wininfo")));
}

TEST_P(ThemeTest, AbbreviatedWheelAboutAndHelp)
{
    TAbbrevForm abbrev({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 5, 0, 49, {});
    EXPECT_NO_FAULTS(Check(abbrev, QStringLiteral("abbrev")));

    // About paints its own shade: what its labels say is read from the pixels.
    QPointer<TAboutForm> about = new TAboutForm(QStringLiteral("1.2.3"), false, nullptr);
    // With delete-on-close turned off, the form survives any close and is deleted by hand at the
    // end.
    about->setAttribute(Qt::WA_DeleteOnClose, false);
    Check(*about, QStringLiteral("about"));
    QStringList faults;
    // The whole about window is grabbed once per label, and the label's rectangle, mapped into the
    // window's coordinates, is sampled.
    for (QLabel *label : about->findChildren<QLabel *>())
        if (label->isVisible() && !label->text().isEmpty())
            ExpectPainted(faults, Name(label, label->text()), about,
                          QRect(label->mapTo(about.data(), QPoint(0, 0)), label->size()));
    EXPECT_NO_FAULTS(faults);
    delete about.data();

    // Each page's widgets are checked first, then each text piece of its document against the
    // browser's palette. The shot is named after the page without its extension, as in help-index.
    THelpWindow help(QStringLiteral(TESSARO_SOURCE_HELP_DIR));
    for (const char *page : {"index.html", "testdrive.html", "picker.html"}) {
        help.ShowPage(QString::fromLatin1(page));
        QStringList pageFaults =
            Check(help, QStringLiteral("help-%1").arg(QString::fromLatin1(page).section(u'.', 0, 0)));
        pageFaults << LowContrast(*help.Browser()->document(), help.Browser()->palette());
        SCOPED_TRACE(page);
        EXPECT_NO_FAULTS(pageFaults);
    }
}

// Runs every test twice, first with the light palette and then with the dark one.
INSTANTIATE_TEST_SUITE_P(Palettes, ThemeTest, ::testing::Values(false, true), PaletteName);
