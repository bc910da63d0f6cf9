// Process helpers, scrambling and the message boxes.

#include "base/davutils_process.h"
#include "base/davutils_scramble.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(RunAndWait(QStringLiteral("/usr/bin/test"), {tricky, QStringLiteral("="), tricky}), 0);
}

TEST(RunAndWait, UsesTheWorkingFolder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(RunAndWait(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("touch here")}, dir.path()),
              0);
    EXPECT_TRUE(QFile::exists(dir.filePath("here")));
}

TEST(Scramble, RoundTripsAndWrapsBytes)
{
    const QByteArray key("Kx9");
    QByteArray data;
    for (int i = 0; i < 256; ++i)
        data += char(i);
    const QByteArray scrambled = ScrambleWithKey(key, data);
    EXPECT_NE(scrambled, data);
    EXPECT_EQ(uint8_t(scrambled[0]), uint8_t(0 + 'K'));
    EXPECT_EQ(uint8_t(scrambled[255]), uint8_t((255 + 'K') & 0xFF)); // 255 mod 3 = 0: key byte 'K'
    EXPECT_EQ(UnscrambleWithKey(key, scrambled), data);
    EXPECT_NE(UnscrambleWithKey(QByteArray("Kx8"), scrambled), data);
    EXPECT_EQ(ScrambleWithKey(QByteArray(), data), data);
    EXPECT_EQ(ScrambleWithKey(key, QByteArray()), QByteArray());
}

TEST(SeededLetters, DeterminedBySeed)
{
    const QByteArray a = SeededLetters(12345, 25);
    ASSERT_EQ(a.size(), 25);
    for (char c : a)
        EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
    EXPECT_EQ(SeededLetters(12345, 25), a);
    EXPECT_NE(SeededLetters(12346, 25), a);
    EXPECT_EQ(SeededLetters(12345, 10), a.left(10));
    EXPECT_TRUE(SeededLetters(1, 0).isEmpty());
    EXPECT_TRUE(SeededLetters(1, -4).isEmpty());
    // The sequence is fixed by the standard generator; pinned so a key never silently changes.
    EXPECT_EQ(SeededLetters(5489, 8), QByteArray("AOOpUHNp"));
    const QByteArray many = SeededLetters(7, 5200);
    EXPECT_TRUE(many.contains('A') && many.contains('z') && many.contains('Z') && many.contains('a'));
}

} // namespace
