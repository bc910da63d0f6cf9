// The prize settings dialog: its grid follows the game and the bonus spin, Defaults and OK store
// as they should, and a record without any category cannot be confirmed.
#include "ui/winsettingsform.h"
#include "check/wincheck_fixtures.h"

#include "base/config.h"
#include "ui/davutils_ui.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class WinSettingsForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        config = std::make_unique<tConfig>(dir.filePath(QStringLiteral("settings.ini")));
        context.Config = config.get();
        context.PickSize = 6;
        context.History = &history;
    }
    void TearDown() override { SetMessageBoxRunner(previous); }

    void OpenGame(int pick, int bonusCount)
    {
        std::vector<tTinyDrawing> drawings{{QDate(2020, 1, 4), {}}};
        for (int i = 1; i <= pick + bonusCount; ++i)
            drawings[0].Numbers.push_back(uint8_t(i));
        ASSERT_TRUE(OpenTinyHistory(history, TinyGame(pick, bonusCount), drawings, QStringLiteral("/x/tiny.qvh")));
    }

    // Answers message boxes, recording their texts.
    void AnswerBoxes()
    {
        previous = SetMessageBoxRunner([this](QMessageBox &box) {
            boxes << box.text();
            return int(QMessageBox::Ok);
        });
    }

    QString Stored(const QString &key) const { return config->ReadText(kPrizeSection, key, QStringLiteral("<none>")); }

    QTemporaryDir dir;
    std::unique_ptr<tConfig> config;
    tQvh history;
    tPrizeContext context;
    QStringList boxes;
    MessageBoxRunner previous;
};

TEST_F(WinSettingsForm, GridFollowsTheGameAndTheBonusSpin)
{
    OpenGame(6, 2);
    history.SetBonusIncluded(2);
    TWinSettingsForm form(context, true, DefaultPrizes(context), nullptr);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Prizes Settings"));
    EXPECT_EQ(form.lbLottoName->text(), history.GameName());
    EXPECT_EQ(form.cbxUseAsDefault->text(), QStringLiteral("Set as default for Pick-6 Lotteries"));
    EXPECT_FALSE(form.spnUseBonus->isHidden());
    EXPECT_EQ(form.spnUseBonus->maximum(), 2);
    EXPECT_EQ(form.spnUseBonus->value(), 2);
    ASSERT_EQ(form.grid->columnCount(), 4);
    EXPECT_EQ(form.grid->rowCount(), 7);
    EXPECT_EQ(form.grid->horizontalHeaderItem(0)->text(), QStringLiteral("Match"));
    EXPECT_EQ(form.grid->horizontalHeaderItem(1)->text(), QStringLiteral("No Bonus"));
    EXPECT_EQ(form.grid->horizontalHeaderItem(3)->text(), QStringLiteral("2 Bonus"));
    EXPECT_EQ(form.grid->item(0, 0)->text(), QStringLiteral("6")); // rows run from 6 matches down to 0
    EXPECT_EQ(form.grid->item(6, 0)->text(), QStringLiteral("0"));
    // 5 main numbers leave room for one bonus number on a pick-6 ticket, not for two.
    ASSERT_NE(form.CategoryItem(5, 1), nullptr);
    EXPECT_EQ(form.CategoryItem(5, 1)->text(), QStringLiteral("5 + 1 bonus"));
    EXPECT_EQ(form.CategoryItem(5, 2), nullptr);
    EXPECT_EQ(form.CategoryItem(6, 1), nullptr);
    ASSERT_NE(form.CategoryItem(4, 2), nullptr);
    // Ticks show the record: defaults 3 … 6, 3 … 5 + 1, 3 … 4 + 2.
    EXPECT_EQ(form.CategoryItem(4, 2)->checkState(), Qt::Checked);
    EXPECT_EQ(form.CategoryItem(2, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(form.SettingsFromGrid(), DefaultPrizes(6, 2));

    form.CategoryItem(2, 0)->setCheckState(Qt::Checked);
    form.spnUseBonus->setValue(0);
    EXPECT_EQ(form.grid->columnCount(), 2);
    EXPECT_EQ(form.CategoryItem(2, 0)->checkState(), Qt::Checked); // a tick survives the rebuild
    form.spnUseBonus->setValue(1);
    EXPECT_EQ(form.grid->columnCount(), 3);
    EXPECT_EQ(form.CategoryItem(5, 1)->checkState(), Qt::Checked);
}

TEST_F(WinSettingsForm, GameWithoutBonusHidesTheSpinAndTypedModeNamesThePickSize)
{
    OpenGame(5, 0);
    TWinSettingsForm perGame(context, true, DefaultPrizes(context), nullptr);
    EXPECT_TRUE(perGame.spnUseBonus->isHidden());
    EXPECT_EQ(perGame.grid->columnCount(), 2);
    EXPECT_EQ(perGame.grid->rowCount(), 6);

    TWinSettingsForm typed(context, false, DefaultPrizes(6, 3), nullptr);
    EXPECT_EQ(typed.lbLottoName->text(), QStringLiteral("Default for Pick-6 Wheels"));
    EXPECT_FALSE(typed.spnUseBonus->isHidden());
    EXPECT_EQ(typed.spnUseBonus->maximum(), 4);
    EXPECT_EQ(typed.spnUseBonus->value(), 3);
    EXPECT_EQ(typed.grid->columnCount(), 5);
}

TEST_F(WinSettingsForm, OkStoresUnderTheGameAndOnRequestThePickSize)
{
    OpenGame(6, 1);
    struct Case {
        const char *name;
        bool asDefault;
        bool untickAll; // only 6 stays
        const char *gameKey;
        const char *pickKey;
    } cases[] = {
        {"changed, game only", false, true, "1 (6) ()", "<none>"},
        {"changed, also default", true, true, "1 (6) ()", "1 (6) ()"},
        {"defaults delete both keys", true, false, "<none>", "<none>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        config->WriteText(kPrizeSection, QStringLiteral("tiny"), QString(), QStringLiteral("0 (1) "));
        config->WriteText(kPrizeSection, QStringLiteral("pick-6"), QString(), QStringLiteral("0 (2) "));
        tPrizeSettings settings = LoadPrizes(context, true);
        ASSERT_EQ(settings, PrizesFromText(QStringLiteral("0 (1) ")));
        QTimer::singleShot(0, [&] {
            auto *form = qobject_cast<TWinSettingsForm *>(QApplication::activeModalWidget());
            ASSERT_NE(form, nullptr);
            form->BtnDefaults->click();
            if (c.untickAll)
                for (int m = 0; m <= 5; ++m)
                    for (int b = 0; b <= 1; ++b)
                        if (QTableWidgetItem *item = form->CategoryItem(m, b))
                            item->setCheckState(Qt::Unchecked);
            form->cbxUseAsDefault->setChecked(c.asDefault);
            form->btnOK->click();
        });
        ASSERT_TRUE(EditPrizes(context, true, settings));
        EXPECT_EQ(settings, c.untickAll ? PrizesFromText(QStringLiteral("1 (6) ()")) : DefaultPrizes(6, 1));
        const QString expectedPick = c.asDefault ? QString::fromLatin1(c.pickKey) : QStringLiteral("0 (2)");
        EXPECT_EQ(Stored(QStringLiteral("tiny")), QString::fromLatin1(c.gameKey));
        EXPECT_EQ(Stored(QStringLiteral("pick-6")), expectedPick);
    }
}

TEST_F(WinSettingsForm, CancelLeavesTheRecordAndTheFileAlone)
{
    OpenGame(6, 1);
    tPrizeSettings settings = PrizesFromText(QStringLiteral("1 (6) (5) "));
    QTimer::singleShot(0, [] {
        auto *form = qobject_cast<TWinSettingsForm *>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->CategoryItem(3, 0)->setCheckState(Qt::Checked);
        form->btnCancel->click();
    });
    EXPECT_FALSE(EditPrizes(context, true, settings));
    EXPECT_EQ(settings, PrizesFromText(QStringLiteral("1 (6) (5) ")));
    EXPECT_FALSE(config->SectionExists(kPrizeSection));
}

TEST_F(WinSettingsForm, NoCategoryCannotBeConfirmed)
{
    OpenGame(3, 0); // pick 3: the defaults hold no category
    context.PickSize = 3;
    AnswerBoxes();
    TWinSettingsForm form(context, true, DefaultPrizes(context), nullptr);
    form.show();
    form.btnOK->click();
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes[0], TWinSettingsForm::EmptyMessage());
    EXPECT_TRUE(form.isVisible());
    form.btnCancel->click(); // the record held is empty too
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(config->SectionExists(kPrizeSection));

    form.CategoryItem(3, 0)->setCheckState(Qt::Checked);
    form.btnOK->click();
    EXPECT_EQ(boxes.size(), 2);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
    EXPECT_EQ(Stored(QStringLiteral("tiny")), QStringLiteral("0 (3)"));
}

} // namespace
