// The window side of the utility routines: message boxes through the one door, centring,
// window placements and colours.

#include "base/config.h"
#include "ui/davutils_ui.h"

#include <QCheckBox>
#include <QPushButton>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// Answers every box with a fixed button, optionally ticking its check box, and records it.
struct BoxAnswer {
    QMessageBox::StandardButton press = QMessageBox::Ok;
    bool tick = false;
    QString title, text, informative, checkText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    int shown = 0;
};

class MessageBoxes : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previous = SetMessageBoxRunner([this](QMessageBox &box) {
            ++answer.shown;
            answer.title = box.windowTitle();
            answer.text = box.text();
            answer.informative = box.informativeText();
            answer.icon = box.icon();
            answer.buttons = box.standardButtons();
            answer.defaultButton =
                box.defaultButton() ? box.standardButton(box.defaultButton()) : QMessageBox::NoButton;
            if (box.checkBox()) {
                answer.checkText = box.checkBox()->text();
                box.checkBox()->setChecked(answer.tick);
            }
            return int(answer.press);
        });
    }
    void TearDown() override { SetMessageBoxRunner(previous); }

    BoxAnswer answer;
    MessageBoxRunner previous;
};

TEST_F(MessageBoxes, InfoBoxCarriesTheApplicationTitle)
{
    InfoBox(QStringLiteral("Saved."));
    EXPECT_EQ(answer.shown, 1);
    EXPECT_EQ(answer.title, QStringLiteral("Tessaro\u2122"));
    EXPECT_EQ(answer.text, QStringLiteral("Saved."));
    EXPECT_EQ(answer.icon, QMessageBox::Information);
    InfoBox(QStringLiteral("x"), QStringLiteral("Other"));
    EXPECT_EQ(answer.title, QStringLiteral("Other"));
}

TEST_F(MessageBoxes, TaskMessageBuildsButtonsAndReportsThePressedOne)
{
    answer.press = QMessageBox::Cancel;
    const int32_t result = TaskMessage(QStringLiteral("New message"), QStringLiteral("View it now?"),
                                       QStringLiteral("Details"), QStringLiteral("Don't offer this message again.\n"),
                                       TaskButton::Ok | TaskButton::Cancel, TaskResult::Ok, TaskIcon::Information);
    EXPECT_EQ(result, TaskResult::Cancel);
    EXPECT_EQ(answer.title, QStringLiteral("New message"));
    EXPECT_EQ(answer.text, QStringLiteral("View it now?"));
    EXPECT_EQ(answer.informative, QStringLiteral("Details"));
    EXPECT_EQ(answer.checkText, QStringLiteral("Don't offer this message again.\n"));
    EXPECT_EQ(answer.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(answer.defaultButton, QMessageBox::Ok);
    EXPECT_EQ(answer.icon, QMessageBox::Information);
}

TEST_F(MessageBoxes, TaskMessageResultTable)
{
    struct Case {
        uint32_t buttons;
        QMessageBox::StandardButton press;
        bool givenText;
        bool tick;
        int32_t expected;
    } const cases[] = {
        {TaskButton::Ok, QMessageBox::Ok, true, true, -TaskResult::Ok}, // −1: OK with the box ticked
        {TaskButton::Ok, QMessageBox::Ok, true, false, TaskResult::Ok},
        {TaskButton::Ok, QMessageBox::Ok, false, true, TaskResult::Ok}, // default text: not reported
        {TaskButton::Yes | TaskButton::No, QMessageBox::Yes, true, false, TaskResult::Yes},
        {TaskButton::Yes | TaskButton::No, QMessageBox::No, true, true, -TaskResult::No},
        {TaskButton::Retry | TaskButton::Cancel, QMessageBox::Retry, false, false, TaskResult::Retry},
        {TaskButton::Ok, QMessageBox::NoButton, false, false, TaskResult::Cancel}, // closed
    };
    for (const Case &c : cases) {
        answer.press = c.press;
        answer.tick = c.tick;
        const int32_t result =
            TaskMessage(QString(), QStringLiteral("i"), QString(),
                        c.givenText ? QStringLiteral("Never again") : QString(), c.buttons, 0, TaskIcon::Warning);
        EXPECT_EQ(result, c.expected) << c.buttons << " " << c.press;
    }
    EXPECT_EQ(answer.title, QStringLiteral("Tessaro\u2122"));
    EXPECT_EQ(answer.checkText, QStringLiteral("Don't show this message again\n "));
    EXPECT_EQ(answer.icon, QMessageBox::Warning);
}

TEST_F(MessageBoxes, TaskMessageWithoutButtonsOffersOk)
{
    TaskMessage(QString(), QStringLiteral("i"), QString(), QString(), 0, TaskResult::Yes, TaskIcon::None);
    EXPECT_EQ(answer.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(answer.icon, QMessageBox::NoIcon);
}

TEST(Widgets, CenterInParent)
{
    QWidget parent;
    parent.resize(300, 200);
    auto *child = new QWidget(&parent);
    child->setGeometry(5, 17, 100, 20);
    CenterInParent(child);
    EXPECT_EQ(child->pos(), QPoint(100, 17));
    CenterInParent(nullptr);
}

TEST(WindowPlacement, ReadWindowAndWriteWindowOnAWidget)
{
    QTemporaryDir dir;
    tConfig config(dir.filePath(QStringLiteral("w.ini")));
    QWidget window;
    EXPECT_FALSE(ReadWindow(config, "w", "Main", &window)); // no key: untouched
    config.WriteText("w", "Main", "", "15,25,640,500,0");
    EXPECT_FALSE(ReadWindow(config, "w", "Main", nullptr));
    ASSERT_TRUE(ReadWindow(config, "w", "Main", &window));
    EXPECT_EQ(window.pos(), QPoint(15, 25));
    EXPECT_EQ(window.size(), QSize(640, 500));
    EXPECT_FALSE(window.windowState() & Qt::WindowMaximized);

    window.resize(700, 520);
    WriteWindow(config, "w", "Main", &window);
    EXPECT_EQ(config.ReadText("w", "Main", ""), "15,25,700,520,0");

    config.WriteText("w", "Max", "", "1,2,300,500,1");
    QWidget other;
    ReadWindow(config, "w", "Max", &other);
    EXPECT_TRUE(other.windowState() & Qt::WindowMaximized);
}

TEST(Colors, ConvertToAndFromQColor)
{
    EXPECT_EQ(ColorRefToQColor(0x0000FF), QColor(Qt::red));
    EXPECT_EQ(QColorToColorRef(QColor(Qt::blue)), 0xFF0000u);
}

// Messages from layers below the windows come up as boxes once the program installed them.
TEST_F(MessageBoxes, UserMessagesOfTheDataLayersBecomeBoxes)
{
    tUserMessage message;
    message.Title = QStringLiteral("Error");
    message.Instruction = QStringLiteral("Unable to Open file x.qvh (Not a regular file).");
    message.Icon = TaskIcon::Warning;
    ShowUserMessage(message);
    EXPECT_EQ(answer.shown, 1);
    EXPECT_EQ(answer.title, QStringLiteral("Error"));
    EXPECT_EQ(answer.icon, QMessageBox::Warning);
    EXPECT_TRUE(answer.checkText.isEmpty());
}

} // namespace
