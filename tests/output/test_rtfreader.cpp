// The rich text of the maker's messages read into a document: the text that shows, its character
// formats, paragraphs, links, and damaged input that shows what it can.
#include "output/rtfreader.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <gtest/gtest.h>

namespace {

QString Text(const QByteArray &rtf)
{
    QTextDocument doc;
    ReadRtf(rtf, doc);
    return doc.toPlainText();
}

// The format of the first character of needle in the document.
QTextCharFormat FormatAt(QTextDocument &doc, const QString &needle)
{
    const QTextCursor found = doc.find(needle);
    EXPECT_FALSE(found.isNull()) << needle.toStdString();
    QTextCursor c(&doc);
    c.setPosition(found.selectionStart() + 1);
    return c.charFormat();
}

TEST(RtfReader, TheTextThatShows)
{
    struct Case {
        const char *rtf;
        const char16_t *text;
    };
    const Case cases[] = {
        {"{\\rtf1\\ansi Hello world}", u"Hello world"},
        {"{\\rtf1 one\\par two\\par}", u"one\ntwo\n"},
        {"{\\rtf1 a\\line b\\tab c}", u"a\nb\tc"},
        {"{\\rtf1 caf\\'e9 \\'80 5}", u"café € 5"},
        {"{\\rtf1 \\u8364? and \\uc2\\u8364xx!}", u"€ and €!"},
        {"{\\rtf1 neg \\u-3913?}", u"neg \uF0B7"},
        {"{\\rtf1 \\{braces\\} and \\\\ back\\~space}", u"{braces} and \\ back space"},
        {"{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator Writer;}"
         "{\\info{\\title secret}}Visible}",
         u"Visible"},
        {"{\\rtf1 a{\\*\\unknowndest hidden {nested} text}b}", u"ab"},
        {"{\\rtf1 x\\bin3 {}\\y}", u"xy"},
        {"{\\rtf1 trailing text after}never", u"trailing text after"},
        {"{\\rtf1 unclosed {group", u"unclosed group"},
        {"{\\rtf1 \\'zz\\'4", u""},
        {"{\\rtf1 \\verylongcontrolwordthatgoesonandonandonandonandon123456789012345 x}", u"x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Text(c.rtf), QString::fromUtf16(c.text)) << c.rtf;
}

TEST(RtfReader, NotRichTextLeavesTheDocumentEmpty)
{
    QTextDocument doc;
    doc.setPlainText("old");
    EXPECT_FALSE(ReadRtf("Just text", doc));
    EXPECT_TRUE(doc.isEmpty());
    EXPECT_FALSE(ReadRtf("", doc));
}

TEST(RtfReader, CharacterFormatsAndGroupsThatRestoreThem)
{
    QTextDocument doc;
    ASSERT_TRUE(ReadRtf("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}"
                        "plain {\\b bold {\\i both}} {\\ul under\\ul0 not} \\fs40 big\\plain  small "
                        "\\cf1 red\\cf2 navy\\cf9 bad}",
                        doc, 11.0));
    EXPECT_EQ(FormatAt(doc, "plain").fontWeight(), QFont::Normal);
    EXPECT_EQ(FormatAt(doc, "bold").fontWeight(), QFont::Bold);
    EXPECT_FALSE(FormatAt(doc, "bold").fontItalic());
    EXPECT_TRUE(FormatAt(doc, "both").fontItalic());
    EXPECT_EQ(FormatAt(doc, "both").fontWeight(), QFont::Bold);
    EXPECT_TRUE(FormatAt(doc, "under").fontUnderline());
    EXPECT_FALSE(FormatAt(doc, "not").fontUnderline());
    EXPECT_EQ(FormatAt(doc, "big").fontPointSize(), 20.0);
    EXPECT_EQ(FormatAt(doc, "small").fontPointSize(), 11.0);
    EXPECT_EQ(FormatAt(doc, "red").foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(FormatAt(doc, "navy").foreground().color(), QColor(0, 0, 128));
    EXPECT_EQ(FormatAt(doc, "bad").foreground().style(), Qt::NoBrush);
}

TEST(RtfReader, ParagraphAlignmentAndHyperlinkFields)
{
    QTextDocument doc;
    ASSERT_TRUE(
        ReadRtf("{\\rtf1\\pard\\qc Centre\\par\\pard Left\\par "
                "Go to {\\field{\\*\\fldinst HYPERLINK \"https://www.quorvex.example/new\"}{\\fldrslt our site}}.}",
                doc));
    EXPECT_EQ(doc.findBlockByNumber(0).blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(doc.findBlockByNumber(1).blockFormat().alignment(), Qt::AlignLeft);
    EXPECT_EQ(doc.findBlockByNumber(2).text(), QStringLiteral("Go to our site."));
    const QTextCharFormat link = FormatAt(doc, "our site");
    EXPECT_TRUE(link.isAnchor());
    EXPECT_EQ(link.anchorHref(), QStringLiteral("https://www.quorvex.example/new"));
    EXPECT_FALSE(FormatAt(doc, "Go to").isAnchor());
}

TEST(RtfReader, DeepNestingIsBoundedAndStillShowsText)
{
    const QByteArray deep = "{\\rtf1 " + QByteArray(100000, '{') + "deep" + QByteArray(100000, '}') + " after}";
    EXPECT_EQ(Text(deep), QStringLiteral("deep after"));
}

} // namespace
