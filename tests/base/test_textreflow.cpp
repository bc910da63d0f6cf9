// The text viewer's paragraphs: which lines join, the hanging indent and the breaks.

#include "base/textreflow.h"

#include <gtest/gtest.h>

namespace {

TEST(TextReflow, JoinsContinuationLinesOnly)
{
    struct Case {
        const char *text;
        QStringList paragraphs;
    } const cases[] = {
        {"Version 1.0\r\n  Saved wheels now\r\n  open fast.", {"Version 1.0 Saved wheels now open fast."}},
        // Bullets and rules start lines of their own even when indented.
        {"Changes:\n  * one\n  # two\n  = three", {"Changes:", "  * one", "  # two", "  = three"}},
        // Letters join letters; a line opening with a digit or sign does not.
        {"first words\nmore words\n1. item\nnext", {"first words more words", "1. item", "next"}},
        {"a\n\nb", {"a", "", "b"}},
        {"  only blanks\n   \nz", {"  only blanks", "   ", "z"}},
        {"cr only\rline two", {"cr only line two"}},
        {"", {}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(JoinParagraphs(QString::fromUtf8(c.text)), c.paragraphs) << c.text;
}

TEST(TextReflow, BreaksAtBlanksWithHangingIndent)
{
    struct Case {
        const char *paragraph;
        int width;
        QStringList lines;
    } const cases[] = {
        {"short", 20, {"short"}},
        {"one two three four", 9, {"one two", "three", "four"}},
        // The blank at exactly the width is a break point.
        {"abcd efgh", 4, {"abcd", "efgh"}},
        // A bullet's text hangs under its first letter.
        {"  * alpha beta gamma", 12, {"  * alpha", "    beta", "    gamma"}},
        // No blank after the first character: a word is cut at the width, nothing dropped.
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},
        {" abcdefgh", 4, {" abc", " def", " gh"}},
        // An indent as wide as the window still shows a character a line.
        {"  * abc", 4, {"  *", "    a", "    b", "    c"}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReflowParagraph(QString::fromUtf8(c.paragraph), c.width), c.lines) << c.paragraph << " @" << c.width;
}

TEST(TextReflow, IndentLooksAtTheFirstThirteenCharacters)
{
    EXPECT_EQ(HangingIndent(QStringLiteral("**** x")), 5);
    EXPECT_EQ(HangingIndent(QStringLiteral("-------------x")), 0);
    EXPECT_EQ(HangingIndent(QStringLiteral("")), 0);
}

TEST(TextReflow, WiderWindowsReflow)
{
    const QStringList paragraphs = JoinParagraphs(QStringLiteral("alpha beta\ngamma delta"));
    EXPECT_EQ(ReflowText(paragraphs, 11), QStringLiteral("alpha beta\ngamma delta"));
    EXPECT_EQ(ReflowText(paragraphs, 40), QStringLiteral("alpha beta gamma delta"));
}

} // namespace
