// The result windows at their default size with their largest content (49 numbers, ten prize
// categories): no label or header cut off, every window within a 1366×768 screen at scale 1 and
// at scale 1.5 (910×512 device-independent pixels), the test drive's totals all visible or
// scrollable, its row hint one line of normal size, input boxes as wide as their title, and a
// main window stored off the screen brought back onto it.
#include "ui/davutils_ui.h"
#include "ui/favoritesbar.h"
#include "ui/listwins.h"
#include "ui/numbertestform.h"
#include "ui/testdriveform.h"
#include "ui/wincheck.h"
#include "ui/configdata.h"

#include "base/runlog.h"
#include "base/settingspath.h"
#include "check/prizes.h"
#include "check/wincheck_fixtures.h"
#include "core/filteredwheel.h"
#include "history/programfolders.h"
#include "history/qvh.h"
#include "support/fixtures.h"
#include "support/game_fixtures.h"
#include "support/wheel_fixtures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>
#include <QtMath>
#include <gtest/gtest.h>

namespace {

// A 1366×768 screen's room for a window (less its frame) at scale 1 and at scale 1.5.
const QSize kRooms[] = {QSize(1366, 768) - QSize(kWindowFrameAllowance / 2, kWindowFrameAllowance),
                        QSize(910, 512) - QSize(kWindowFrameAllowance / 2, kWindowFrameAllowance)};

QString SizeText(QSize s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

// Every visible label whose text needs more room than it has, and every header section narrower
// than its title.
QStringList Clipped(QWidget &window)
{
    QStringList out;
    for (QLabel *label : window.findChildren<QLabel *>()) {
        if (!label->isVisibleTo(&window) || label->text().isEmpty())
            continue;
        const QString name = label->objectName().isEmpty() ? label->text().left(40) : label->objectName();
        if (label->wordWrap()) {
            if (label->heightForWidth(label->width()) > label->height())
                out << name + QStringLiteral(": wrapped text taller than its label");
            continue;
        }
        QSize need;
        const bool rich = label->textFormat() == Qt::RichText
                          || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
        if (rich) {
            QTextDocument doc;
            doc.setDefaultFont(label->font());
            doc.setDocumentMargin(0);
            doc.setHtml(label->text());
            need = QSize(qCeil(doc.idealWidth()), qCeil(doc.size().height()));
        } else {
            need = label->fontMetrics().size(0, label->text());
        }
        const QSize has = label->contentsRect().size();
        if (need.width() > has.width() || need.height() > has.height() + 1)
            out << QStringLiteral("%1: needs %2, has %3").arg(name, SizeText(need), SizeText(has));
    }
    for (QHeaderView *header : window.findChildren<QHeaderView *>()) {
        if (!header->isVisibleTo(&window) || header->orientation() != Qt::Horizontal || !header->model())
            continue;
        const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int i = 0; i < header->count(); ++i) {
            if (header->isSectionHidden(i))
                continue;
            const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
            const int need = header->fontMetrics().horizontalAdvance(text) + 2 * margin;
            if (need > header->sectionSize(i))
                out << QStringLiteral("header %1: needs %2, has %3").arg(text).arg(need).arg(header->sectionSize(i));
        }
    }
    return out;
}

// The window at the size it opens with, and as it would open on the smaller room: within the
// room, with nothing cut off. check adds the window's own conditions.
void ExpectFitsAndShowsAll(QWidget &window, const std::function<void()> &check = {})
{
    window.show();
    QApplication::processEvents();
    const QSize opened = window.size();
    for (const QSize &room : kRooms) {
        SCOPED_TRACE(SizeText(room).toStdString());
        const QSize minimum = window.minimumSizeHint();
        EXPECT_LE(minimum.width(), room.width()) << "the layout's minimum is wider than the screen";
        EXPECT_LE(minimum.height(), room.height()) << "the layout's minimum is taller than the screen";
        window.resize(opened.boundedTo(room));
        QApplication::processEvents();
        EXPECT_LE(window.width(), room.width());
        EXPECT_LE(window.height(), room.height());
        EXPECT_EQ(Clipped(window), QStringList());
        if (check)
            check();
    }
}

tFilteredWheel FortyNine()
{
    return tFilteredWheel(SequentialWheel(6, 49, 0, 49));
}

class WindowSizes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        UseHomeFolder(dir.path());
        previous = SetMessageBoxRunner([this](QMessageBox &box) {
            messages << box.text();
            return int(QMessageBox::Ok);
        });
        tRunProgress::SetShowDelay(60000);
    }
    void TearDown() override
    {
        SetMessageBoxRunner(previous);
        tRunProgress::SetShowDelay(500);
    }

    QTemporaryDir dir;
    MessageBoxRunner previous;
    QStringList messages;
};

} // namespace

TEST_F(WindowSizes, TestDriveShowsTheNumbersEveryTotalAndAOneLineHint)
{
    tQvh lotto;
    ASSERT_TRUE(lotto.OpenData(BundledHistoryBytes(QStringLiteral("can649")), QStringLiteral("can649.qvh")));
    lotto.SetRangeEnd(lotto.DrawingCount());
    lotto.SetRangeStart(-30);
    lotto.SetBonusIncluded(1);
    tFilteredWheel wheel = FortyNine();
    tTestDriveContext context;
    context.history = &lotto;
    TTestDriveForm form(wheel, context);
    form.show();
    QApplication::processEvents();
    // The run goes on on its worker.
    QElapsedTimer clock;
    clock.start();
    while ((form.Running() || !form.Drive().Ready()) && clock.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_TRUE(form.Drive().Ready());
    // Ten categories, the most a prize table has.
    std::vector<tTestDriveTotalRow> rows;
    for (int main = 6; rows.size() < 10; --main)
        for (int bonus : {1, 0})
            if (rows.size() < 10 && !(main == 6 && bonus == 1))
                rows.push_back(
                    {main, bonus, 1234567, bonus ? QStringLiteral("%1 + 1b").arg(main) : QString::number(main)});
    form.panTotal->SetRows(rows);
    ExpectFitsAndShowsAll(form, [&] {
        const bool allShown = form.scrTotal->viewport()->height() >= form.panTotal->NeededHeight();
        EXPECT_TRUE(allShown || form.scrTotal->verticalScrollBar()->isVisible())
            << "totals cut off: " << form.scrTotal->viewport()->height() << " of " << form.panTotal->NeededHeight();
    });
    EXPECT_TRUE(messages.isEmpty());

    // The row hint: one line in the tip's own font, the bonus number on it, however narrow.
    const int32_t drawing = form.Model().DrawingOfRow(0);
    ASSERT_GT(drawing, 0);
    QTextDocument hint;
    hint.setDefaultFont(QToolTip::font());
    hint.setHtml(form.Model().DrawingHint(drawing));
    hint.setTextWidth(120);
    const qreal oneLine = QFontMetricsF(QToolTip::font()).height() * 1.5 + 2 * hint.documentMargin();
    EXPECT_LE(hint.size().height(), oneLine) << form.Model().DrawingHint(drawing).toStdString();
}

TEST_F(WindowSizes, NumberTestWithFortyNineNumbers)
{
    tQvh lotto;
    ASSERT_TRUE(lotto.OpenData(BundledHistoryBytes(QStringLiteral("can649")), QStringLiteral("can649.qvh")));
    tFilteredWheel wheel = FortyNine();
    tNumberTestContext context;
    context.history = &lotto;
    TNumberTestForm form(wheel, context);
    ASSERT_TRUE(form.HasResults());
    ExpectFitsAndShowsAll(form);
}

TEST_F(WindowSizes, WinCheckAndItsWinningTickets)
{
    tConfig config(dir.filePath(QStringLiteral("settings.ini")));
    tQvh history;
    ASSERT_TRUE(OpenTinyHistory(history, TinyGame(), ThreeDrawings()));
    tWinCheckContext context;
    context.prizes.Config = &config;
    context.prizes.PickSize = 6;
    context.prizes.History = &history;
    tFilteredWheel wheel = FortyNine();
    TWinCheck check(wheel, context);
    check.Prepare();
    ExpectFitsAndShowsAll(check);

    tListWinsInput input{{1, 2, 3, 4, 5, 6}, {7}, history.DrawDateCode(3), history.GameName(), history.DrawDateText(3),
                         DefaultPrizes(6, 1)};
    TListWins list(wheel, input);
    ExpectFitsAndShowsAll(list);
}

TEST_F(WindowSizes, InputBoxesAreWideEnoughForTheirTitle)
{
    struct Case {
        const char *caption, *prompt, *text;
    } cases[] = {
        {"Change Favorite Caption", "New Favorite Caption", "Powerball"},
        {"Wheel saved on 12/14/2026 05:46 PM", "Enter new Description:", "Pick-6 with my birthdays"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption);
        QInputDialog dialog;
        PrepareInputDialog(dialog, QString::fromUtf8(c.caption), QString::fromUtf8(c.prompt),
                           QString::fromUtf8(c.text));
        EXPECT_EQ(dialog.windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(dialog.textValue(), QString::fromUtf8(c.text));
        ExpectFitsAndShowsAll(dialog);
        QFont titleFont = dialog.font();
        titleFont.setBold(true);
        // The title and the frame's icon and buttons (at least 100 pixels of them).
        EXPECT_GE(dialog.width(), QFontMetrics(titleFont).horizontalAdvance(dialog.windowTitle()) + 100);
    }
}

TEST_F(WindowSizes, MainWindowStoredOffTheScreenComesBack)
{
    for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME"})
        qputenv(name, QFile::encodeName(dir.filePath(QString::fromLatin1(name))));
    SetSettingsFolderOverride(dir.filePath(QStringLiteral("cfg")));
    SetProgramFilePathOverride(dir.filePath(QStringLiteral("bin/dodoruvo")));
    SetProgramCommandLineOverride(QString());
    SetSearchRootsOverride({dir.filePath(QStringLiteral("HOME")) + u'/'});
    QDir().mkpath(dir.filePath(QStringLiteral("cfg")));
    // Stored on a larger screen, or at a smaller scale: right of and below this screen.
    for (const char *stored : {"2400,1500,900,600,0", "-3000,200,700,500,0", "700,300,2000,1400,0"}) {
        SCOPED_TRACE(stored);
        QFile file(dir.filePath(QStringLiteral("cfg/dodoruvo.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QByteArray("[mirakvrx]\nMainForm=") + stored + "\n");
        file.close();
        QWidget window;
        {
            tConfigdata config(&window);
            const QRect area = window.screen()->availableGeometry();
            EXPECT_TRUE(area.contains(QRect(window.pos(), window.size())))
                << window.x() << "," << window.y() << " " << window.width() << "x" << window.height();
        }
    }
    StopLog();
    ClearProgramOverrides();
    SetSearchRootsOverride({});
}
