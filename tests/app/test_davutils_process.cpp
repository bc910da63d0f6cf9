// Process helpers, scrambling and the message boxes.

#include "app/davutils.h"
#include "platform/processes.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Runs a copy of /bin/sleep under a name built from this test's own process id, so no other
// running program can match it. The name is checked before the copy starts, while it runs and
// after it has been killed.
TEST(ProcessRunning, FindsAProgramByFileNameIgnoringCase)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A copy of sleep under a name no other process has.
    const QString name = QStringLiteral("TessaroProbe%1").arg(QCoreApplication::applicationPid());
    const QString path = dir.filePath(name);
    ASSERT_TRUE(QFile::copy(QStringLiteral("/bin/sleep"), path));
    // The copy exists but has not started yet, so a match here could only come from some other
    // process.
    EXPECT_FALSE(ProcessRunning(name));

    QProcess child;
    // Thirty seconds keeps the child alive through every check; it is killed at the end rather
    // than waited out.
    child.start(path, {QStringLiteral("30")});
    ASSERT_TRUE(child.waitForStarted());
    // Lower case, a foreign folder in front and upper case, and an added ".exe" all still match:
    // only the file name part is compared, case is ignored, and an ".exe" ending makes no
    // difference.
    EXPECT_TRUE(ProcessRunning(name.toLower()));
    EXPECT_TRUE(ProcessRunning(QStringLiteral("/some/other/folder/") + name.toUpper()));
    EXPECT_TRUE(ProcessRunning(name + QStringLiteral(".exe")));
    // One letter short does not match, so the name is compared as a whole and not as a prefix.
    EXPECT_FALSE(ProcessRunning(name.left(name.size() - 1)));
    // AnyProcessRunning is true when at least one entry runs; an empty list is false.
    EXPECT_TRUE(AnyProcessRunning({QStringLiteral("no-such-program-here"), name}));
    EXPECT_FALSE(AnyProcessRunning({QStringLiteral("no-such-program-here")}));
    EXPECT_FALSE(AnyProcessRunning({}));
    EXPECT_FALSE(ProcessRunning(QString()));

    // Waiting for the child to finish keeps the last check from racing the kill.
    child.kill();
    child.waitForFinished();
    EXPECT_FALSE(ProcessRunning(name));
}

// Builds a small imitation of a /proc tree in a temporary folder and hands its root to the
// listing, so the test does not depend on the real processes of the machine.
TEST(ProcessRunning, ReadsExecutableLinkAndCommandLineOfAProcTree)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QDir proc(root.path());
    // 10: readable exe link; 20: only its command line (another user's process);
    // 30: a kernel thread (neither); "self": not a process folder.
    for (const char *entry : {"10", "20", "30", "self"})
        ASSERT_TRUE(proc.mkdir(QString::fromLatin1(entry)));
    // The link target does not have to exist. The " (deleted)" ending is the form Linux gives for
    // a program file removed after it was started, and the lower-case query below still finds
    // "Vadaro".
    ASSERT_TRUE(QFile::link(QStringLiteral("/opt/suite/Vadaro (deleted)"), proc.filePath("10/exe")));
    QFile cmdline(proc.filePath("20/cmdline"));
    ASSERT_TRUE(cmdline.open(QIODevice::WriteOnly));
    // Arguments are separated by NUL bytes, so the length is given explicitly: 22 bytes of path, a
    // NUL, 7 bytes of "--quiet" and a NUL make 31.
    cmdline.write(QByteArray("/usr/local/bin/dereriv\0--quiet\0", 31));
    cmdline.close();

    const QList<platform::RunningProcess> listed = platform::ListRunningProcesses(root.path());
    // Only 10 and 20 are listed: 30 has neither an exe link nor a command line, and "self" is not
    // a number.
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(platform::AnyProcessNamed({QStringLiteral("vadaro")}, root.path()));
    // The first command line argument is taken as the program; case and the ".exe" ending are
    // ignored here too.
    EXPECT_TRUE(platform::AnyProcessNamed({QStringLiteral("DERERIV.exe")}, root.path()));
    // Later arguments are never taken for the program name.
    EXPECT_FALSE(platform::AnyProcessNamed({QStringLiteral("--quiet")}, root.path()));
    EXPECT_FALSE(platform::AnyProcessNamed({QStringLiteral("self")}, root.path()));
}

// The exit code is returned as it is. A program that cannot start, an empty program name and a
// death by signal all give -1.
TEST(RunAndWait, ReturnsTheExitCode)
{
    EXPECT_EQ(RunAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exit 7")}), 7);
    EXPECT_EQ(RunAndWait(QStringLiteral("/bin/true"), {}), 0);
    EXPECT_EQ(RunAndWait(QStringLiteral("/no/such/program"), {}), -1);
    EXPECT_EQ(RunAndWait(QString(), {}), -1);
    // Killed by a signal: no exit code to report.
    EXPECT_EQ(RunAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("kill -9 $$")}), -1);
}

TEST(RunAndWait, PassesArgumentsLiterally)
{
    // Text that a shell would split or run arrives as one untouched argument.
    const QString tricky = QStringLiteral("a b; exit 3 $(false) `x`");
    // test exits with 0 only if both copies arrive as single, identical arguments. If a shell
    // split them, test would see more than three words, and the embedded "exit 3" could run.
    EXPECT_EQ(RunAndWait(QStringLiteral("/usr/bin/test"), {tricky, QStringLiteral("="), tricky}), 0);
}

TEST(RunAndWait, UsesTheWorkingFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The third argument is the working folder, so the relative name "here" is created inside the
    // temporary folder.
    EXPECT_EQ(RunAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("touch here")}, dir.path()), 0);
    EXPECT_TRUE(QFile::exists(dir.filePath("here")));
}

// Each data byte gets the key byte at the same position modulo the key length added to it, with
// the sum wrapping at 256. Unscrambling subtracts the same bytes.
TEST(Scramble, RoundTripsAndWrapsBytes)
{
    const QByteArray key("Kx9");
    QByteArray data;
    // All 256 byte values, so both the wrap-around and every byte value are covered.
    for (int i = 0; i < 256; ++i)
        data += char(i);
    const QByteArray scrambled = ScrambleWithKey(key, data);
    EXPECT_NE(scrambled, data);
    // Byte 0 is paired with key byte 0, 'K'.
    EXPECT_EQ(uint8_t(scrambled[0]), uint8_t(0 + 'K'));
    EXPECT_EQ(uint8_t(scrambled[255]), uint8_t((255 + 'K') & 0xFF)); // 255 mod 3 = 0: key byte 'K'
    EXPECT_EQ(UnscrambleWithKey(key, scrambled), data);
    // A key that differs only in its last byte already gives a different result, because every
    // third byte uses that byte.
    EXPECT_NE(UnscrambleWithKey(QByteArray("Kx8"), scrambled), data);
    // An empty key leaves the data as it is, and empty data stays empty.
    EXPECT_EQ(ScrambleWithKey(QByteArray(), data), data);
    EXPECT_EQ(ScrambleWithKey(key, QByteArray()), QByteArray());
}

TEST(SeededLetters, DeterminedBySeed)
{
    // Each seed gives a fixed sequence of ASCII letters.
    const QByteArray a = SeededLetters(12345, 25);
    ASSERT_EQ(a.size(), 25);
    for (char c : a)
        EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
    EXPECT_EQ(SeededLetters(12345, 25), a);
    EXPECT_NE(SeededLetters(12346, 25), a);
    // A shorter request returns the start of the longer one, so the letters are drawn one after
    // another from a sequence fixed by the seed, whatever the count.
    EXPECT_EQ(SeededLetters(12345, 10), a.left(10));
    // Zero and negative counts both give an empty result.
    EXPECT_TRUE(SeededLetters(1, 0).isEmpty());
    EXPECT_TRUE(SeededLetters(1, -4).isEmpty());
    // The sequence is fixed by the standard generator; pinned so a key never silently changes.
    EXPECT_EQ(SeededLetters(5489, 8), QByteArray("AOOpUHNp"));
    // A long run must reach both ends of both letter ranges, which catches an off-by-one in the
    // mapping to letters.
    const QByteArray many = SeededLetters(7, 5200);
    EXPECT_TRUE(many.contains('A') && many.contains('z') && many.contains('Z') && many.contains('a'));
}

// Answers every box with a fixed button, optionally ticking its check box, and records it.
struct BoxAnswer {
    // The button the runner reports as pressed. NoButton plays a box that was closed without
    // choosing a button.
    QMessageBox::StandardButton press = QMessageBox::Ok;
    bool tick = false;
    QString title, text, informative, checkText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    // How many boxes were shown.
    int shown = 0;
};

// Swaps the global message box runner for one that answers from the fixture's BoxAnswer and
// records what each box showed. The runner it replaces is restored in TearDown, so later tests get
// the real one back.
class MessageBoxes : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The lambda captures this, so it must not outlive the fixture; TearDown puts the old
        // runner back before the fixture goes away.
        previous = SetMessageBoxRunner([this](QMessageBox &box) {
            ++answer.shown;
            answer.title = box.windowTitle();
            answer.text = box.text();
            answer.informative = box.informativeText();
            answer.icon = box.icon();
            answer.buttons = box.standardButtons();
            // A box may have no default button; in that case NoButton is recorded.
            answer.defaultButton = box.defaultButton() ? box.standardButton(box.defaultButton())
                                                       : QMessageBox::NoButton;
            if (box.checkBox()) {
                answer.checkText = box.checkBox()->text();
                // The tick is set before returning, so the caller reads the check box state as it
                // would after a user closed the box.
                box.checkBox()->setChecked(answer.tick);
            }
            // Returned as the pressed standard button, the same kind of value QMessageBox::exec
            // gives for standard buttons.
            return int(answer.press);
        });
    }
    void TearDown() override { SetMessageBoxRunner(previous); }

    BoxAnswer answer;
    MessageBoxRunner previous;
};

// With no title argument the box carries the application title. The second argument replaces it.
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
    // The arguments are title, main text, details, check box text, button mask, default result and
    // icon. The default result Ok becomes the Ok default button.
    const int32_t result = TaskMessage(QStringLiteral("New message"), QStringLiteral("View it now?"),
                                       QStringLiteral("Details"), QStringLiteral("Don't offer this message again.\n"),
                                       TaskButton::Ok | TaskButton::Cancel, TaskResult::Ok, TaskIcon::Information);
    // The pressed Cancel comes back as TaskResult::Cancel, whatever the default was.
    EXPECT_EQ(result, TaskResult::Cancel);
    EXPECT_EQ(answer.title, QStringLiteral("New message"));
    EXPECT_EQ(answer.text, QStringLiteral("View it now?"));
    EXPECT_EQ(answer.informative, QStringLiteral("Details"));
    // Check box text that is given is used word for word, trailing line break included.
    EXPECT_EQ(answer.checkText, QStringLiteral("Don't offer this message again.\n"));
    EXPECT_EQ(answer.buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_EQ(answer.defaultButton, QMessageBox::Ok);
    EXPECT_EQ(answer.icon, QMessageBox::Information);
}

// A result is negated only when the box was ticked and the caller gave its own check box text. A
// box closed without a button counts as Cancel.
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
        const int32_t result = TaskMessage(QString(), QStringLiteral("i"), QString(),
                                           c.givenText ? QStringLiteral("Never again") : QString(),
                                           c.buttons, 0, TaskIcon::Warning);
        // The button mask and the pressed button go into the failure message so a failing row can
        // be identified.
        EXPECT_EQ(result, c.expected) << c.buttons << " " << c.press;
    }
    // These checks see only the last row. An empty title gives the application title, and empty
    // check box text gives the built-in text with its trailing line break and space, whose tick is
    // not reported.
    EXPECT_EQ(answer.title, QStringLiteral("Tessaro\u2122"));
    EXPECT_EQ(answer.checkText, QStringLiteral("Don't show this message again\n "));
    EXPECT_EQ(answer.icon, QMessageBox::Warning);
}

TEST_F(MessageBoxes, TaskMessageWithoutButtonsOffersOk)
{
    // With an empty button mask the box still offers Ok, so it can always be closed.
    // TaskIcon::None shows no icon.
    TaskMessage(QString(), QStringLiteral("i"), QString(), QString(), 0, TaskResult::Yes, TaskIcon::None);
    EXPECT_EQ(answer.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
    EXPECT_EQ(answer.icon, QMessageBox::NoIcon);
}

} // namespace
