// Web access: downloads in 1,024-byte pieces with progress and cancel, the size and date
// queries, error pages, servers that break off or stall, answers without a length, and the FTP
// account operations. Every server runs on 127.0.0.1 for the test alone.
#include "dereriv/tinyserver.h"
#include "history/webaccess.h"
#include "support/local_servers.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace {

QByteArray Bytes(qsizetype n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        b[i] = char('a' + i % 26);
    return b;
}

void Put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

class WebAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(fDir.isValid());
        Put(fDir.filePath("one.bin"), Bytes(1024));
        Put(fDir.filePath("two.bin"), Bytes(1025));
        Put(fDir.filePath("big.bin"), Bytes(300000));
        Put(fDir.filePath("missing.html"),
            "<!DOCTYPE html><html><head><title>Sorry</title></head><body>Page Not Found</body></html>");
        Put(fDir.filePath("notfound-upper.html"), "<!doctype HTML><p>The file was NOT FOUND on this server</p>");
        Put(fDir.filePath("page.html"), "<!DOCTYPE html><p>All is well here</p>");
        fServer = std::make_unique<tLocalWebServer>(fDir.path());
        ASSERT_TRUE(fServer->Running()) << fServer->Output().toStdString();
    }

    QTemporaryDir fDir;
    std::unique_ptr<tLocalWebServer> fServer;
};

TEST_F(WebAccessTest, DownloadsInPiecesOfAtMost1024BytesAndReportsEach)
{
    struct Case {
        const char *file;
        qsizetype size;
        int pieces;
    };
    for (const Case &c : {Case{"one.bin", 1024, 1}, Case{"two.bin", 1025, 2}, Case{"big.bin", 300000, 293}}) {
        thttpAccess web(fServer->Root());
        std::vector<qint64> done;
        QString reported;
        web.SetProgress([&](const QString &name, qint64 d, qint64 total, bool &) {
            done.push_back(d);
            reported = name;
            EXPECT_EQ(total, c.size);
        });
        QByteArray content;
        web.GetFile(fServer->Root() + "/" + c.file + "?x=1", content);
        EXPECT_EQ(content, Bytes(c.size)) << c.file;
        // The first pieces are exact; a long transfer may arrive in a few shorter ones.
        if (c.size <= 1025) {
            EXPECT_EQ(int(done.size()), c.pieces) << c.file;
        } else {
            EXPECT_GE(int(done.size()), c.pieces) << c.file;
        }
        EXPECT_EQ(reported, QString::fromLatin1(c.file));
        ASSERT_FALSE(done.empty());
        EXPECT_EQ(done.back(), c.size);
        for (size_t i = 1; i < done.size(); ++i)
            EXPECT_LE(done[i] - done[i - 1], 1024);
    }
}

TEST_F(WebAccessTest, AnAddressWithoutSchemeIsTakenAsHttp)
{
    thttpAccess web(QString{});
    QByteArray content;
    const QString bare = QStringLiteral("127.0.0.1:%1/one.bin").arg(fServer->Port());
    web.GetFile(bare, content);
    EXPECT_EQ(content.size(), 1024);
    EXPECT_EQ(web.FileSize(bare), 1024);
}

TEST_F(WebAccessTest, SizeAndDateOfAFileAndZeroForAMissingOne)
{
    thttpAccess web(fServer->Root());
    EXPECT_EQ(web.FileSize(fServer->Root() + "/big.bin"), 300000);
    EXPECT_EQ(web.FileSize(fServer->Root() + "/nothing.bin"), 0);
    const QDateTime date = web.FileDate(fServer->Root() + "/big.bin");
    ASSERT_TRUE(date.isValid());
    EXPECT_LT(qAbs(date.secsTo(QFileInfo(fDir.filePath("big.bin")).lastModified())), 2);
    EXPECT_FALSE(web.FileDate(fServer->Root() + "/nothing.bin").isValid());
    // Nothing is listening here.
    thttpAccess nobody(QString{});
    EXPECT_EQ(nobody.FileSize(QStringLiteral("http://127.0.0.1:%1/x").arg(FreeLocalPort())), 0);
}

TEST_F(WebAccessTest, ErrorPagesGiveNoContent)
{
    struct Case {
        const char *file;
        bool empty;
    };
    for (const Case &c : {Case{"nothing.bin", true}, Case{"missing.html", true}, Case{"notfound-upper.html", true},
                          Case{"page.html", false}}) {
        thttpAccess web(fServer->Root());
        QByteArray content;
        web.GetFile(fServer->Root() + "/" + c.file, content);
        EXPECT_EQ(content.isEmpty(), c.empty) << c.file;
    }
}

TEST_F(WebAccessTest, ACancelStopsAfterThePieceAndEmptiesTheContent)
{
    thttpAccess web(fServer->Root());
    int calls = 0;
    web.SetProgress([&](const QString &, qint64, qint64, bool &cancel) {
        ++calls;
        cancel = calls == 3;
    });
    QByteArray content;
    web.GetFile(fServer->Root() + "/big.bin", content);
    EXPECT_TRUE(content.isEmpty());
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(web.LastError(), QStringLiteral("cancelled"));
}

TEST(WebAccessOddServers, AServerThatBreaksOffGivesNoContent)
{
    const QByteArray body = Bytes(5000);
    tTinyServer server(tTinyServer::Ok(body), 2000);
    thttpAccess web(QString{});
    QByteArray content;
    web.GetFile(server.Url("/file.bin"), content);
    EXPECT_TRUE(content.isEmpty());
}

TEST(WebAccessOddServers, AnAnswerWithoutLengthDownloadsUpToTheLimit)
{
    const QByteArray body = Bytes(5000);
    tTinyServer server("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n" + body);
    thttpAccess web(QString{});
    qint64 lastTotal = -1;
    web.SetProgress([&](const QString &, qint64, qint64 total, bool &) { lastTotal = total; });
    QByteArray content;
    web.GetFile(server.Url("/file.bin"), content);
    EXPECT_EQ(content, body);
    EXPECT_EQ(lastTotal, 0);

    web.SetSizeLimit(4096);
    web.GetFile(server.Url("/file.bin"), content);
    EXPECT_TRUE(content.isEmpty());
}

TEST(WebAccessOddServers, AStalledServerIsGivenUpAndACancelFromTheWindowEndsTheWait)
{
    const QByteArray body = Bytes(5000);
    {
        tTinyServer server(tTinyServer::Ok(body), 1500, tTinyServer::Hold);
        thttpAccess web(QString{});
        web.SetTimeouts(5, 1);
        QByteArray content;
        QElapsedTimer t;
        t.start();
        web.GetFile(server.Url("/file.bin"), content);
        EXPECT_TRUE(content.isEmpty());
        EXPECT_TRUE(web.LastError().contains(QStringLiteral("no data")));
    }
    {
        tTinyServer server(tTinyServer::Ok(body), 1500, tTinyServer::Hold);
        thttpAccess web(QString{});
        auto control = std::make_shared<tAbstractWebAccess::tControl>();
        web.SetControl(control);
        std::thread canceller([control] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            control->Cancelled = true;
        });
        QByteArray content;
        web.GetFile(server.Url("/file.bin"), content);
        canceller.join();
        EXPECT_TRUE(content.isEmpty());
        EXPECT_EQ(web.LastError(), QStringLiteral("cancelled"));
    }
}

TEST(WebAccessOddServers, APausedTransferHoldsUntilResumed)
{
    const QByteArray body = Bytes(20000);
    tTinyServer server(tTinyServer::Ok(body));
    thttpAccess web(QString{});
    auto control = std::make_shared<tAbstractWebAccess::tControl>();
    control->Paused = true;
    web.SetControl(control);
    qint64 seen = 0;
    web.SetProgress([&](const QString &, qint64 done, qint64, bool &) { seen = done; });
    std::thread resumer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        control->Paused = false;
    });
    QByteArray content;
    web.GetFile(server.Url("/file.bin"), content);
    resumer.join();
    EXPECT_EQ(content, body);
    EXPECT_EQ(seen, 20000);
}

class FtpAccessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!tLocalFtpServer::Available())
            GTEST_SKIP() << "pyftpdlib is not installed (scripts/setup.sh installs it)";
        ASSERT_TRUE(fDir.isValid());
        ASSERT_TRUE(QDir(fDir.path()).mkpath("sub"));
        Put(fDir.filePath("sub/two.bin"), Bytes(1025));
        fServer = std::make_unique<tLocalFtpServer>(fDir.path());
        ASSERT_TRUE(fServer->Running()) << fServer->Output().toStdString();
    }

    QTemporaryDir fDir;
    std::unique_ptr<tLocalFtpServer> fServer;
};

TEST_F(FtpAccessTest, FilesAreFetchedSizedPutAndDeletedInTheCurrentDirectory)
{
    tftpAccess ftp(fServer->Server(), QStringLiteral("secret"), QStringLiteral("maker"));
    EXPECT_TRUE(ftp.IsFtp());
    EXPECT_EQ(ftp.CurrentDirectory(), QStringLiteral("/"));
    EXPECT_FALSE(ftp.SetCurrentDirectory(QStringLiteral("nowhere")));
    ASSERT_TRUE(ftp.SetCurrentDirectory(QStringLiteral("sub")));
    EXPECT_EQ(ftp.CurrentDirectory(), QStringLiteral("/sub/"));

    std::vector<qint64> pieces;
    ftp.SetProgress([&](const QString &, qint64 done, qint64, bool &) { pieces.push_back(done); });
    QByteArray content;
    ftp.GetFile(QStringLiteral("two.bin"), content);
    EXPECT_EQ(content, Bytes(1025));
    EXPECT_EQ(pieces.size(), 2u);
    EXPECT_EQ(ftp.FileSize(QStringLiteral("two.bin")), 1025);
    EXPECT_EQ(ftp.FileSize(QStringLiteral("none.bin")), -1);

    // Binary keeps every byte.
    const QByteArray binary("a\r\nb\nc\0d", 8);
    EXPECT_TRUE(ftp.PutFile(binary, QStringLiteral("up.bin")));
    QFile up(fDir.filePath("sub/up.bin"));
    ASSERT_TRUE(up.open(QIODevice::ReadOnly));
    EXPECT_EQ(up.readAll(), binary);
    ftp.SetAscii(true);
    EXPECT_TRUE(ftp.PutFile("x\r\ny\r\n", QStringLiteral("up.txt")));
    EXPECT_TRUE(QFile::exists(fDir.filePath("sub/up.txt")));

    EXPECT_TRUE(ftp.DeleteFile(QStringLiteral("up.bin")));
    EXPECT_FALSE(QFile::exists(fDir.filePath("sub/up.bin")));
    EXPECT_FALSE(ftp.DeleteFile(QStringLiteral("up.bin")));
}

TEST_F(FtpAccessTest, AWrongPasswordGetsNothing)
{
    tftpAccess ftp(fServer->Server(), QStringLiteral("wrong"), QStringLiteral("maker"));
    QByteArray content;
    ftp.GetFile(QStringLiteral("sub/two.bin"), content);
    EXPECT_TRUE(content.isEmpty());
    EXPECT_EQ(ftp.FileSize(QStringLiteral("sub/two.bin")), -1);
    EXPECT_FALSE(ftp.PutFile("x", QStringLiteral("sub/x.bin")));
}

} // namespace
