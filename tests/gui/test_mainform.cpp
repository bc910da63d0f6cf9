// The main window's wiring: start-up on the stored pick size, pick labels, keys, the lock, Make
// Wheel's checks and hand-over, the grid's layout, and what is stored at shutdown.
#include "support/program_folders.h"
#include "ui/davutils_ui.h"
#include "ui/configdata.h"
#include "base/davutils_numbers.h"
#include "ui/mainform.h"
#include "ui/wininfoform.h"
#include "ui/savedwheellist.h"
#include "ui/wincheck.h"
#include "core/filteredwheel.h"
#include "core/savedwheels.h"
#include "support/fixtures.h"
#include "support/wheel_fixtures.h"
#include "output/indexreports.h"
#include "output/printdialogmodel.h"
#include "base/runlog.h"
#include "base/settingspath.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QTabWidget>
#include <QTableView>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

struct Message {
    QString title;
    QString text;
};

class MainFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        ASSERT_TRUE(UseProgramFolders(fDir.path()));
        fPreviousRunner = SetMessageBoxRunner([this](QMessageBox &box) {
            fMessages.push_back({box.windowTitle(), box.text()});
            return int(QMessageBox::Ok);
        });
    }

    void TearDown() override
    {
        fForm.reset();
        SetMessageBoxRunner(fPreviousRunner);
        StopLog();
        ClearProgramOverrides();
    }

    QString Path(const char *sub) const { return QDir(fDir.path()).filePath(QString::fromLatin1(sub)); }
    QString SettingsFile() const { return QDir(Path("settings")).filePath(QStringLiteral("dodoruvo.ini")); }
    QString LogFile() const { return QDir(Path("settings")).filePath(QStringLiteral("dodoruvo.log")); }

    void WriteSettings(const QByteArray &text)
    {
        QFile file(SettingsFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    static QString ReadAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    TKvrMainForm &Form()
    {
        if (!fForm)
            fForm = std::make_unique<TKvrMainForm>();
        return *fForm;
    }

    void Key(QWidget *target, Qt::Key key, const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
        QApplication::sendEvent(target, &release);
    }

    void SelectCell(int indexRow, int indexColumn)
    {
        Form().Grid()->setCurrentIndex(Form().GridModel()->ModelIndexOf(indexRow, indexColumn));
    }

    static QColor TextColour(const QWidget *label) { return label->palette().color(QPalette::WindowText); }

    QTemporaryDir fDir;
    std::unique_ptr<TKvrMainForm> fForm;
    std::vector<Message> fMessages;
    MessageBoxRunner fPreviousRunner;
};

const QColor kWhite(255, 255, 255);
const QColor kSilver(192, 192, 192);

} // namespace

TEST_F(MainFormTest, StartsOnTheStoredPickSize)
{
    WriteSettings("[mirakvrx]\r\nLastBetsize=8\r\n");
    TKvrMainForm &form = Form();
    ASSERT_FALSE(form.CreationFailed());
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quorvex Tessaro\u2122"));
    EXPECT_EQ(form.CurrentPick(), 8);
    EXPECT_EQ(form.GridModel()->Pick(), 8);
    EXPECT_EQ(form.GridModel()->rowCount(), 91);
    EXPECT_EQ(form.WheelNameLabel()->text(), QStringLiteral("Pick 8 Full Wheels"));
    for (int k = 3; k <= 10; ++k) {
        EXPECT_EQ(TextColour(form.PickLabel(k)), k == 8 ? kWhite : kSilver) << k;
        EXPECT_TRUE(
            form.PickLabel(k)->toolTip().contains(QStringLiteral("Click to select pick-%1 full wheels.").arg(k)));
    }
    EXPECT_EQ(form.VersionLabel()->text(), ProgramVersionText());
    EXPECT_TRUE(form.VersionLabel()->toolTip().contains(
        QStringLiteral("This is Tessaro\u2122 build %1. Use Help - Check for Upgrade").arg(ProgramVersionText())));
    EXPECT_TRUE(form.LockBox()->isChecked());
    EXPECT_TRUE(form.LockBox()->toolTip().contains(QStringLiteral("are connected.")));
    EXPECT_EQ(form.HelpContext(), TKvrMainForm::kHelpIndex);
    EXPECT_EQ(form.minimumHeight(), 320);
    EXPECT_TRUE(ReadAll(LogFile()).contains(QStringLiteral("InitConfig.done")));
}

TEST_F(MainFormTest, StoredPickSizeOutOfRangeIsCorrected)
{
    WriteSettings("[mirakvrx]\r\nLastBetsize=11\r\n");
    EXPECT_EQ(Form().CurrentPick(), 10);
}

TEST_F(MainFormTest, KeysSelectPickSizesAndEscCloses)
{
    TKvrMainForm &form = Form();
    form.show();
    QWidget *grid = form.Grid();
    const std::pair<const char *, int> keys[] = {{"3", 3}, {"1", 10}, {"2", 10}, {"0", 10}, {"9", 9}, {"7", 7}};
    for (const auto &[key, pick] : keys) {
        const QChar c = QLatin1Char(key[0]);
        Key(grid, Qt::Key(Qt::Key_0 + c.digitValue()), QString(c));
        EXPECT_EQ(form.CurrentPick(), pick) << key;
    }
    // "2" must not move the grid's current cell by searching for a text starting with it.
    SelectCell(5, 2);
    Key(grid, Qt::Key_2, QStringLiteral("2"));
    EXPECT_EQ(form.Grid()->currentIndex(), form.GridModel()->ModelIndexOf(5, 2));

    Key(grid, Qt::Key_Escape, QString());
    EXPECT_FALSE(form.isVisible());
}

TEST_F(MainFormTest, PickLabelsRespondToClicksAndHover)
{
    TKvrMainForm &form = Form();
    form.SelectPick(6);
    tPickLabel *five = form.PickLabel(5);
    const QPointF centre = QRectF(five->rect()).center();
    QMouseEvent press(QEvent::MouseButtonPress, centre, five->mapToGlobal(centre), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, five->mapToGlobal(centre), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(five, &press);
    QApplication::sendEvent(five, &release);
    EXPECT_EQ(form.CurrentPick(), 5);
    EXPECT_EQ(TextColour(five), kWhite);
    EXPECT_EQ(TextColour(form.PickLabel(6)), kSilver);

    tPickLabel *nine = form.PickLabel(9);
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), nine->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(nine, &enter);
    EXPECT_EQ(TextColour(nine), kWhite);
    EXPECT_TRUE(nine->autoFillBackground()) << "opaque while hovered";
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(nine, &leave);
    EXPECT_EQ(TextColour(nine), kSilver);
    EXPECT_FALSE(nine->autoFillBackground());
    QApplication::sendEvent(five, &enter);
    QApplication::sendEvent(five, &leave);
    EXPECT_EQ(TextColour(five), kWhite) << "the pick shown stays white";
}

TEST_F(MainFormTest, LockDecidesWhetherThePickSizeIsStored)
{
    {
        TKvrMainForm &form = Form();
        form.SelectPick(7);
        EXPECT_EQ(form.Config()->LastBetsize(), 7);
        form.LockBox()->setChecked(false);
        EXPECT_TRUE(form.LockBox()->toolTip().contains(QStringLiteral("are NOT connected.")));
        form.SelectPick(9);
        EXPECT_EQ(form.CurrentPick(), 9);
        EXPECT_EQ(form.Config()->LastBetsize(), 7) << "unlocked: the stored pick size stays";
        form.LockBox()->setChecked(true);
        EXPECT_TRUE(form.LockBox()->toolTip().contains(QStringLiteral("are connected.")));
        form.LockBox()->setChecked(false);
    }
    fForm.reset(); // shutdown stores the pick size shown
    EXPECT_TRUE(ReadAll(SettingsFile()).contains(QStringLiteral("LastBetsize=9")));
    const QString log = ReadAll(LogFile());
    EXPECT_TRUE(log.contains(QStringLiteral("FormDestroy Done")));
    EXPECT_LT(log.indexOf(QStringLiteral("config.destroy.done")), log.indexOf(QStringLiteral("FormDestroy Done")));

    // The next start shows it.
    EXPECT_EQ(Form().CurrentPick(), 9);
}

TEST_F(MainFormTest, MakeWheelChecksTheSizeAndHandsOverTheWheel)
{
    TKvrMainForm &form = Form();
    std::vector<tWheelDef> handed;
    QObject::connect(&form, &TKvrMainForm::wheelRequested, [&](const tWheelDef &def) { handed.push_back(def); });

    form.SelectPick(6);
    SelectCell(4, 3); // 10 numbers, 2 power numbers
    form.MakeWheelAction()->trigger();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].Pick, 6);
    EXPECT_EQ(handed[0].NumberCount, 10);
    EXPECT_EQ(handed[0].PowerCount, 2);
    EXPECT_TRUE(fMessages.empty());

    form.SelectPick(10);
    SelectCell(44 - 10, 1); // C(44, 10) is past 2,147,483,647
    form.MakeWheelAction()->trigger();
    EXPECT_EQ(handed.size(), 1u);
    ASSERT_EQ(fMessages.size(), 1u);
    EXPECT_EQ(fMessages[0].title, QStringLiteral("Wheel Too Large"));
    EXPECT_TRUE(fMessages[0].text.startsWith(QStringLiteral("This wheel has more than 2 billion combinations")));

    // Enter on the grid and a double click on a cell do the same as the button.
    SelectCell(43 - 10, 1);
    Key(form.Grid(), Qt::Key_Return, QStringLiteral("\r"));
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[1].NumberCount, 43);

    form.show();
    const QModelIndex cell = form.GridModel()->ModelIndexOf(2, 2);
    QWidget *viewport = form.Grid()->viewport();
    const QPointF at = QRectF(form.Grid()->visualRect(cell)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick}) {
        QMouseEvent event(type, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    }
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_EQ(handed[2].NumberCount, 12);
    EXPECT_EQ(handed[2].PowerCount, 1);
    EXPECT_EQ(fMessages.size(), 1u);
}

TEST_F(MainFormTest, GridMenuOffersWhatWorks)
{
    QStringList captions;
    for (const QAction *action : Form().GridMenu()->actions())
        captions << action->text();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Win Info"), QStringLiteral("Make Wheel"),
                                     QStringLiteral("Print Full Wheel Index")}));

    // Win Info opens the guarantees of the current cell's wheel.
    const tWheelDef def = Form().GetWheelDef();
    int opened = 0;
    QTimer::singleShot(0, [&] {
        auto *info = qobject_cast<TWinInfoForm *>(QApplication::activeModalWidget());
        ASSERT_NE(info, nullptr);
        ++opened;
        EXPECT_EQ(info->Info().Pick(), def.Pick);
        EXPECT_EQ(info->Info().Numbers(), def.NumberCount);
        EXPECT_EQ(info->Info().Power(), def.PowerCount);
        info->btnOK->click();
    });
    Form().WinInfoAction()->trigger();
    EXPECT_EQ(opened, 1);
}

TEST_F(MainFormTest, ColumnsHoldTheirWidestTextsAndFewColumnsKeepSevenColumnsOfRoom)
{
    TKvrMainForm &form = Form();
    form.show();
    tIndexGridView *grid = form.Grid();
    const QFontMetrics metrics(grid->font());
    int sevenColumnWidth = 0;
    for (int k = 3; k <= 10; ++k) {
        SCOPED_TRACE(k);
        form.SelectPick(k);
        QApplication::processEvents();
        const tIndexGridModel *model = form.GridModel();
        const int padding = grid->CellPadding() - 2;
        for (int column = 0; column < model->columnCount(); ++column) {
            const int width = grid->horizontalHeader()->sectionSize(column) - 1;
            const QString last = model->index(model->rowCount() - 1, column).data().toString().trimmed();
            EXPECT_GE(width, metrics.horizontalAdvance(last) + padding) << "column " << column;
            const QString heading = model->headerData(column, Qt::Horizontal).toString().trimmed();
            EXPECT_GE(width, metrics.horizontalAdvance(heading) + padding) << "heading " << column;
        }
        EXPECT_GE(grid->verticalHeader()->width(), metrics.horizontalAdvance(QStringLiteral("Numbers")) + padding);
        if (k <= 7) {
            if (k == 3)
                sevenColumnWidth = grid->sizeHint().width();
            EXPECT_EQ(grid->sizeHint().width(), sevenColumnWidth);
        } else {
            EXPECT_GT(grid->sizeHint().width(), sevenColumnWidth);
        }
        if (form.width() < form.maximumWidth()) {
            EXPECT_EQ(grid->horizontalScrollBar()->maximum(), 0) << "the window was widened to the whole index";
        }
    }
}

TEST_F(MainFormTest, TopPanelTextsNeverOverlap)
{
    TKvrMainForm &form = Form();
    form.show();
    for (int width : {form.width(), form.minimumSizeHint().width(), 1400}) {
        form.resize(width, form.height());
        for (int k : {3, 10}) {
            form.SelectPick(k);
            QApplication::processEvents();
            const QRect name = form.WheelNameLabel()->geometry();
            EXPECT_GE(name.left(), form.PickLabel(10)->geometry().right()) << width << " " << k;
            EXPECT_LE(name.right(), form.WheelNameLabel()->parentWidget()->width()) << width << " " << k;
            if (form.LockBox()->isVisible()) {
                EXPECT_FALSE(name.intersects(form.LockBox()->geometry())) << width << " " << k;
            }
        }
    }
}

TEST_F(MainFormTest, FirstRunCentresTheWindowAtItsIndexSize)
{
    TKvrMainForm &form = Form();
    ASSERT_TRUE(form.Config()->FirstRun());
    const QRect area = form.screen()->availableGeometry();
    const QPoint offset = form.frameGeometry().center() - area.center();
    EXPECT_LE(std::abs(offset.x()), 1);
    EXPECT_LE(std::abs(offset.y()), 1);
}

TEST_F(MainFormTest, SavedWheelsTabChecksAWheelAgainstADrawing)
{
    TKvrMainForm &form = Form();
    tSavedWheels *store = form.Config()->EnsureSavedWheels();
    ASSERT_NE(store, nullptr);
    tFilteredWheel wheel(SequentialWheel(6, 10, 0, 49));
    wheel.SetReference(QStringLiteral("Saturday numbers"));
    ASSERT_TRUE(store->Add(wheel));
    form.findChild<QTabWidget *>()->setCurrentIndex(1);
    EXPECT_EQ(form.HelpContext(), TKvrMainForm::kHelpSavedWheels);

    TSavedWheelList *list = form.SavedWheelList();
    auto *button = list->findChild<QPushButton *>(QStringLiteral("btnWinCheck"));
    ASSERT_NE(button, nullptr);
    list->Grid()->selectRow(0);
    QString caption;
    QTimer::singleShot(0, [&] {
        if (auto *check = qobject_cast<TWinCheck *>(QApplication::activeModalWidget())) {
            caption = check->windowTitle();
            check->reject();
        }
    });
    button->click();
    EXPECT_EQ(caption, QStringLiteral("Win Checking Pick-6 Full Wheel with 10 Numbers in 210 Combinations"));
}

// The saved wheels' index is printed from a copy of the list, so it is drawn on the print
// worker: a wheel saved while the job runs is not in it.
TEST_F(MainFormTest, TheSavedIndexPrintsACopyOnTheWorker)
{
    TKvrMainForm &form = Form();
    tSavedWheels *store = form.Config()->EnsureSavedWheels();
    ASSERT_NE(store, nullptr);
    for (int first : {1, 11, 21}) {
        tFilteredWheel wheel(SequentialWheel(6, 8, 0, 49, first));
        wheel.SetReference(QStringLiteral("copied %1").arg(first));
        ASSERT_TRUE(store->Add(wheel));
    }
    form.findChild<QTabWidget *>()->setCurrentIndex(1);
    const QString pdf = QDir(fDir.path()).filePath(QStringLiteral("saved.pdf"));
    bool anyThread = false;
    form.SetIndexPrintDialog([&](tPrintSettings &settings, const QString &title, tIndexReport &report) {
        EXPECT_EQ(title, QStringLiteral("Saved Wheel Index"));
        anyThread = report.PaintsOnAnyThread();
        tPrintDialogModel model(settings, 1);
        settings = model.Result();
        settings.PrinterID = kPdfPrinterName;
        settings.OutputFile = pdf;
        // Changed after the copy was taken: the printed list does not see it.
        tFilteredWheel late(SequentialWheel(6, 8, 0, 49, 31));
        late.SetReference(QStringLiteral("too late"));
        EXPECT_TRUE(store->Add(late));
        return true;
    });
    form.PrintIndexAction()->trigger();
    EXPECT_TRUE(anyThread);
    const QString text = PdfTextPages(pdf).join(QString());
    for (int first : {1, 11, 21})
        EXPECT_TRUE(text.contains(QStringLiteral("copied %1").arg(first))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("too late")));
}

TEST_F(MainFormTest, PrintIndexPrintsEveryRowOfTheIndex)
{
    // Pick 6: rows 7#'s … 99#'s. The dialog hands back what its "Entire Document" means; the
    // preview and the PDF show the same pages, the last row on the last one.
    TKvrMainForm &form = Form();
    form.SelectPick(6);
    const QString pdf = QDir(fDir.path()).filePath(QStringLiteral("index.pdf"));
    int previewPages = 0;
    form.SetIndexPrintDialog([&](tPrintSettings &settings, const QString &title, tIndexReport &report) {
        EXPECT_EQ(title, QStringLiteral("Full Wheel Index"));
        tPrintDialogModel model(settings, 1);
        settings = model.Result();
        settings.PrinterID = kPdfPrinterName;
        settings.OutputFile = pdf;
        tPrintJobSpec spec;
        spec.Title = IndexJobTitle(tIndexKind::Full);
        tPageRenderer preview(report);
        EXPECT_TRUE(preview.Open(settings, spec));
        previewPages = preview.LastPage();
        return true;
    });
    form.PrintIndexAction()->trigger();
    const QStringList pages = PdfTextPages(pdf);
    ASSERT_GE(previewPages, 2);
    ASSERT_EQ(pages.size(), previewPages);
    EXPECT_TRUE(pages.last().contains(QStringLiteral("99#'s")));
    EXPECT_TRUE(pages.join(QString()).contains(QStringLiteral("74#'s")));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
