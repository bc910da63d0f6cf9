// The help pages' index: titles and contexts read from the pages, the page of a window, search.

#include "base/helpindex.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void WritePage(const QDir &dir, const char *name, const char *html)
{
    QFile file(dir.filePath(QString::fromLatin1(name)));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(html);
}

class HelpIndexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        const QDir dir(fDir.path());
        WritePage(dir, "index.html",
                  "<html><head><title>Tessaro Help</title><meta name=\"help-order\" content=\"0\"></head>"
                  "<body>Start here.</body></html>");
        WritePage(dir, "wincheck.html",
                  "<html><head><title>Win check</title><meta name=\"help-context\" content=\"10500 10525 10575\">"
                  "<meta name=\"help-order\" content=\"60\"></head>"
                  "<body><p>Check a wheel against one drawing &amp; list the winners.</p></body></html>");
        WritePage(dir, "testdrive.html",
                  "<html><head><title>Test drive</title><meta name=\"help-context\" content=\"10250\">"
                  "<meta name=\"help-order\" content=\"80\"><style>p { color: winners }</style></head>"
                  "<body>Every drawing of a range. Winners per drawing; the winners total.</body></html>");
        WritePage(dir, "notes.txt", "not a page");
    }

    QTemporaryDir fDir;
};

TEST_F(HelpIndexTest, PagesComeInContentsOrderWithTheirContexts)
{
    const tHelpIndex index(fDir.path());
    ASSERT_EQ(index.Pages().size(), 3u);
    EXPECT_EQ(index.Pages()[0].title, QStringLiteral("Tessaro Help"));
    EXPECT_EQ(index.Pages()[1].contexts, (QList<int>{10500, 10525, 10575}));
    EXPECT_EQ(index.Pages()[2].fileName, QStringLiteral("testdrive.html"));
}

TEST_F(HelpIndexTest, EveryContextFindsItsPageAndTheRestFindTheContents)
{
    const tHelpIndex index(fDir.path());
    const struct {
        int context;
        const char *page;
    } cases[] = {{10525, "wincheck.html"},
                 {10575, "wincheck.html"},
                 {10250, "testdrive.html"},
                 {0, "index.html"},
                 {4711, "index.html"}};
    for (const auto &c : cases)
        EXPECT_EQ(index.PageFor(c.context), QString::fromLatin1(c.page)) << c.context;
    EXPECT_EQ(tHelpIndex(fDir.path() + QStringLiteral("/missing")).PageFor(0), QString());
}

TEST_F(HelpIndexTest, SearchNeedsEveryWordAndRanksTitlesFirst)
{
    const tHelpIndex index(fDir.path());
    const struct {
        const char *query;
        QStringList pages;
    } cases[] = {
        {"winners", {"testdrive.html", "wincheck.html"}}, // two mentions beat one; styles do not count
        {"WIN check", {"wincheck.html"}},
        {"drawing winners", {"testdrive.html", "wincheck.html"}},
        {"drawing &", {"wincheck.html"}}, // entities are read as text
        {"missing word", {}},
        {"   ", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(index.Search(QString::fromUtf8(c.query)), c.pages) << c.query;
}

} // namespace
