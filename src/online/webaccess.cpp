#include "online/webaccess.h"

#include "base/settingspath.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QPointer>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <curl/curl.h>
#include <mutex>
#include <thread>
#include <vector>

struct tAbstractWebAccess::tRequest {
    QString Url;
    QString ReportName; // the name the progress callback hears
    bool Ftp = false;
    bool HeadOnly = false; // size, date or an FTP command: no body
    bool NoCache = false;  // size and date bypass every cache on the way
    bool Upload = false;
    bool Ascii = false;
    QByteArray UploadData;
    QStringList Quote;              // FTP commands sent after logging in
    const tWebSink *Sink = nullptr; // the body goes here instead of into memory
};

namespace {

using Clock = std::chrono::steady_clock;

// What the worker and the waiting thread share.
struct tShared {
    std::mutex Lock;
    std::condition_variable Changed;
    std::vector<std::pair<qint64, qint64>> Pieces; // bytes so far, total
    bool Finished = false;
    bool NotifyPending = false;
    std::atomic<bool> Cancel{false};
};

struct tWorker {
    tShared *Shared = nullptr;
    CURL *Curl = nullptr;
    QByteArray *Data = nullptr;
    const tWebSink *Sink = nullptr;
    const QByteArray *Upload = nullptr;
    qint64 Received = 0;
    qint64 Uploaded = 0;
    qint64 Limit = 0;
    bool TooLarge = false;
    bool Stalled = false;
    bool TimedOut = false;
    bool SinkFailed = false;
    int StallSeconds = 60;
    int TotalSeconds = kDefaultWebTotalSeconds;
    tAbstractWebAccess::tControl *Control = nullptr;
    Clock::time_point Started = Clock::now();
    // The stall clock restarts only when a piece's worth of bytes arrived since it last did, so
    // a server that trickles a byte at a time is still given up.
    Clock::time_point LastActivity = Clock::now();
    qint64 ActivityMark = 0;
    std::function<void()> Notify; // wakes the waiting thread
};

void ReportPiece(tWorker &w, qint64 done, qint64 total)
{
    {
        std::lock_guard<std::mutex> guard(w.Shared->Lock);
        w.Shared->Pieces.emplace_back(done, total);
    }
    if (done - w.ActivityMark >= kWebPieceSize || (total > 0 && done >= total)) {
        w.LastActivity = Clock::now();
        w.ActivityMark = done;
    }
    w.Notify();
}

qint64 AnnouncedLength(CURL *curl)
{
    curl_off_t length = -1;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0)
        return 0;
    return qint64(length);
}

bool Cancelled(const tWorker &w)
{
    return w.Shared->Cancel || (w.Control && (w.Control->Cancelled || (w.Control->Stop && *w.Control->Stop)));
}

void HoldWhilePaused(tWorker &w)
{
    if (!w.Control || !w.Control->Paused)
        return;
    const Clock::time_point from = Clock::now();
    while (w.Control->Paused && !Cancelled(w))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The player's pause does not count against the total time.
    w.LastActivity = Clock::now();
    w.Started += w.LastActivity - from;
}

size_t ReceivePiece(char *ptr, size_t size, size_t count, void *user)
{
    auto &w = *static_cast<tWorker *>(user);
    const size_t bytes = size * count;
    if (Cancelled(w))
        return 0;
    if (w.Received + qint64(bytes) > w.Limit) {
        w.TooLarge = true;
        return 0;
    }
    const qint64 total = AnnouncedLength(w.Curl);
    if (total > w.Limit) {
        w.TooLarge = true;
        return 0;
    }
    if (w.Sink) {
        if (!(*w.Sink)(QByteArrayView(ptr, qsizetype(bytes)))) {
            w.SinkFailed = true;
            return 0;
        }
    } else {
        if (w.Data->isEmpty() && total > 0)
            w.Data->reserve(qsizetype(total));
        w.Data->append(ptr, qsizetype(bytes));
    }
    w.Received += qint64(bytes);
    ReportPiece(w, w.Received, total);
    HoldWhilePaused(w);
    return bytes;
}

size_t SendNext(char *buffer, size_t size, size_t count, void *user)
{
    auto &w = *static_cast<tWorker *>(user);
    if (Cancelled(w))
        return CURL_READFUNC_ABORT;
    const qint64 left = w.Upload->size() - w.Uploaded;
    const qint64 n = std::min({left, qint64(size * count), kWebPieceSize});
    if (n <= 0)
        return 0;
    memcpy(buffer, w.Upload->constData() + w.Uploaded, size_t(n));
    w.Uploaded += n;
    ReportPiece(w, w.Uploaded, w.Upload->size());
    HoldWhilePaused(w);
    return size_t(n);
}

// Our own time checks, at least once a second while the transfer runs: a cancel, a stall (the
// stall time without a piece's worth of bytes) and the total time end it.
int Tick(void *user, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    auto &w = *static_cast<tWorker *>(user);
    if (Cancelled(w))
        return 1;
    const Clock::time_point now = Clock::now();
    if (now - w.Started > std::chrono::seconds(w.TotalSeconds)) {
        w.TimedOut = true;
        return 1;
    }
    if (w.Control && w.Control->Paused)
        w.LastActivity = now;
    if (now - w.LastActivity > std::chrono::seconds(w.StallSeconds)) {
        w.Stalled = true;
        return 1;
    }
    return 0;
}

void GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

QString DefaultAgent()
{
    return QFileInfo(ProgramFilePath()).fileName();
}

} // namespace

bool IsNotFoundPage(const QByteArray &content)
{
    const QByteArray lower = content.toLower();
    return lower.contains("<!doctype html") && lower.contains("not found");
}

QString WebFileName(const QString &url)
{
    QString name = url.mid(url.lastIndexOf(u'/') + 1);
    const qsizetype q = name.indexOf(u'?');
    return q >= 0 ? name.left(q) : name;
}

tAbstractWebAccess::tAbstractWebAccess(const QString &server, const QString &password, const QString &userName)
    : fServer(server), fPassword(password), fUserName(userName), fAgent(DefaultAgent()), fFtp(!userName.isEmpty())
{
    GlobalInit();
}

tAbstractWebAccess::~tAbstractWebAccess()
{
    // The password leaves memory with the object.
    fPassword.fill(u'\0');
}

void tAbstractWebAccess::SetTimeouts(int connectSeconds, int stallSeconds, int totalSeconds)
{
    fConnectTimeout = qMax(1, connectSeconds);
    fStallTimeout = qMax(1, stallSeconds);
    fTotalTimeout = qMax(1, totalSeconds);
}

tAbstractWebAccess::tResult tAbstractWebAccess::Perform(const tRequest &request)
{
    tResult result;
    CURL *curl = curl_easy_init();
    if (!curl) {
        result.Error = QStringLiteral("the transfer library could not start");
        fLastError = result.Error;
        return result;
    }
    tShared shared;
    tWorker worker;
    worker.Shared = &shared;
    worker.Curl = curl;
    worker.Data = &result.Data;
    worker.Sink = request.Sink;
    worker.Upload = &request.UploadData;
    worker.Limit = fSizeLimit;
    worker.StallSeconds = fStallTimeout;
    worker.TotalSeconds = fTotalTimeout;
    worker.Control = fControl.get();

    const QByteArray url = request.Url.toUtf8();
    const QByteArray agent = fAgent.toUtf8();
    const QByteArray user = fUserName.toUtf8();
    const QByteArray password = fPassword.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {0};
    curl_slist *headers = nullptr;
    curl_slist *quote = nullptr;
    std::vector<QByteArray> quoteTexts;

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    if (request.Ftp) {
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp,ftps");
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
        // Passive mode: the default of libcurl (no FTPPORT), said here for the reader.
        curl_easy_setopt(curl, CURLOPT_FTPPORT, nullptr);
        curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, request.Ascii ? 1L : 0L);
        for (const QString &command : request.Quote) {
            quoteTexts.push_back(command.toUtf8());
            quote = curl_slist_append(quote, quoteTexts.back().constData());
        }
        if (quote)
            curl_easy_setopt(curl, CURLOPT_QUOTE, quote);
    } else {
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        if (request.NoCache) {
            headers = curl_slist_append(headers, "Cache-Control: no-cache");
            headers = curl_slist_append(headers, "Pragma: no-cache");
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        }
    }
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(fConnectTimeout));
    curl_easy_setopt(curl, CURLOPT_USERAGENT, agent.constData());
    curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, long(kWebPieceSize));
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(fSizeLimit));
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, ReceivePiece);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &worker);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, Tick);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &worker);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    if (request.HeadOnly)
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    if (request.Upload) {
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, SendNext);
        curl_easy_setopt(curl, CURLOPT_READDATA, &worker);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(request.UploadData.size()));
    }

    // The waiting side: this thread's event loop when it has one, else a plain wait.
    QCoreApplication *app = QCoreApplication::instance();
    const bool useLoop = app && QThread::currentThread()->eventDispatcher() != nullptr;
    QEventLoop loop;
    QObject context;
    bool cancelSeen = false;
    auto drain = [&] {
        std::vector<std::pair<qint64, qint64>> pieces;
        bool finished;
        {
            std::lock_guard<std::mutex> guard(shared.Lock);
            pieces.swap(shared.Pieces);
            shared.NotifyPending = false;
            finished = shared.Finished;
        }
        for (const auto &[done, total] : pieces) {
            if (!fProgress || cancelSeen)
                break;
            bool cancel = false;
            fProgress(request.ReportName, done, total, cancel);
            if (cancel) {
                cancelSeen = true;
                shared.Cancel = true;
            }
        }
        return finished;
    };
    worker.Notify = [&] {
        if (!useLoop) {
            shared.Changed.notify_one();
            return;
        }
        {
            std::lock_guard<std::mutex> guard(shared.Lock);
            if (shared.NotifyPending)
                return;
            shared.NotifyPending = true;
        }
        QMetaObject::invokeMethod(
            &context,
            [&] {
                if (drain())
                    loop.quit();
            },
            Qt::QueuedConnection);
    };

    CURLcode rc = CURLE_OK;
    std::thread thread([&] {
        rc = curl_easy_perform(curl);
        {
            std::lock_guard<std::mutex> guard(shared.Lock);
            shared.Finished = true;
        }
        // The final wake-up must come even when one is pending: it may have been drained
        // before Finished was set.
        if (useLoop) {
            QMetaObject::invokeMethod(
                &context,
                [&] {
                    drain();
                    loop.quit();
                },
                Qt::QueuedConnection);
        } else {
            shared.Changed.notify_one();
        }
    });
    if (useLoop) {
        loop.exec();
        // The loop also ends when the program quits: the transfer is then abandoned at once.
        std::lock_guard<std::mutex> guard(shared.Lock);
        if (!shared.Finished)
            shared.Cancel = true;
    } else {
        for (;;) {
            std::unique_lock<std::mutex> lock(shared.Lock);
            shared.Changed.wait(lock, [&] { return shared.Finished || !shared.Pieces.empty(); });
            lock.unlock();
            if (drain())
                break;
        }
    }
    thread.join();
    drain();

    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.Status);
    curl_off_t fileTime = -1;
    if (curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &fileTime) == CURLE_OK)
        result.FileTime = int64_t(fileTime);
    result.Total = AnnouncedLength(curl);
    result.Received = worker.Received;
    if (request.Ftp) {
        const char *entry = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
            result.EntryPath = QString::fromUtf8(entry);
    }
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    curl_slist_free_all(quote);

    result.Cancelled = Cancelled(worker) && !worker.Stalled && !worker.TimedOut;
    if (result.Cancelled)
        result.Error = QStringLiteral("cancelled");
    else if (worker.Stalled)
        result.Error = QStringLiteral("no data for %1 seconds").arg(fStallTimeout);
    else if (worker.TimedOut)
        result.Error = QStringLiteral("not done within %1 seconds").arg(fTotalTimeout);
    else if (worker.SinkFailed)
        result.Error = QStringLiteral("the download could not be stored");
    else if (worker.TooLarge || rc == CURLE_FILESIZE_EXCEEDED)
        result.Error = QStringLiteral("larger than %1 bytes").arg(fSizeLimit);
    else if (rc != CURLE_OK)
        result.Error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc));
    else if (!request.Ftp && (result.Status < 200 || result.Status > 299))
        result.Error = QStringLiteral("the server answered with status %1").arg(result.Status);
    else
        result.Ok = true;
    if (!result.Ok)
        result.Data.clear();
    fLastStatus = result.Status;
    fLastError = result.Error;
    fLastCancelled = result.Cancelled;
    return result;
}

QString tAbstractWebAccess::FtpUrl(const QString &name) const
{
    QString path = name.startsWith(u'/') ? name.mid(1) : fFtpDirectory + name;
    // The path is taken literally; only characters a URL cannot carry are escaped.
    return QStringLiteral("ftp://") + fServer + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(path, "/"));
}

tAbstractWebAccess::tResult tAbstractWebAccess::FtpCommand(const QStringList &commands, const QString &path)
{
    tRequest request;
    request.Url = FtpUrl(path);
    request.Ftp = true;
    request.HeadOnly = true;
    request.Quote = commands;
    return Perform(request);
}

bool tAbstractWebAccess::DeleteFile(const QString &name)
{
    if (name.isEmpty() || name.contains(u'\r') || name.contains(u'\n'))
        return false;
    // An absolute path: the command may reach the server before it changes directory.
    QString path = name;
    if (!name.startsWith(u'/')) {
        const QString folder = CurrentDirectory();
        if (folder.isEmpty())
            return false;
        path = folder + name;
    }
    return FtpCommand({QStringLiteral("DELE ") + path}).Ok;
}

qint64 tAbstractWebAccess::FileSize(const QString &)
{
    return -1;
}

QString tAbstractWebAccess::CurrentDirectory()
{
    const tResult r = FtpCommand({});
    if (!r.Ok)
        return {};
    QString entry = r.EntryPath.isEmpty() ? QStringLiteral("/") : r.EntryPath;
    if (!entry.endsWith(u'/'))
        entry += u'/';
    return (entry + fFtpDirectory).left(260);
}

void tAbstractWebAccess::GetFile(const QString &, QByteArray &content)
{
    content.clear();
}

bool tAbstractWebAccess::GetFileTo(const QString &name, const tWebSink &sink)
{
    // Flavours without streaming hand over the whole content at once.
    QByteArray content;
    GetFile(name, content);
    if (content.isEmpty())
        return false;
    if (!sink(content)) {
        fLastError = QStringLiteral("the download could not be stored");
        return false;
    }
    return true;
}

bool tAbstractWebAccess::PutFile(const QByteArray &content, const QString &name)
{
    tRequest request;
    request.Url = FtpUrl(name);
    request.ReportName = WebFileName(name);
    request.Ftp = true;
    request.Upload = true;
    request.Ascii = fAscii;
    request.UploadData = content;
    return Perform(request).Ok;
}

bool tAbstractWebAccess::SetCurrentDirectory(const QString &folder)
{
    if (folder.contains(u'\r') || folder.contains(u'\n'))
        return false;
    QString target = folder.startsWith(u'/') ? folder.mid(1) : fFtpDirectory + folder;
    if (!target.isEmpty() && !target.endsWith(u'/'))
        target += u'/';
    const QString keep = fFtpDirectory;
    fFtpDirectory = target;
    // Asking for the folder itself makes the server change into it; a missing one fails.
    if (FtpCommand({}).Ok)
        return true;
    fFtpDirectory = keep;
    return false;
}

QDateTime tAbstractWebAccess::FileDate(const QString &)
{
    return {};
}

QString thttpAccess::UrlOf(const QString &name)
{
    if (name.contains(QStringLiteral("://")))
        return name;
    return QStringLiteral("http://") + name;
}

qint64 thttpAccess::FileSize(const QString &name)
{
    tRequest request;
    request.Url = UrlOf(name);
    request.HeadOnly = true;
    request.NoCache = true;
    const tResult r = Perform(request);
    return r.Ok ? r.Total : 0;
}

void thttpAccess::GetFile(const QString &name, QByteArray &content)
{
    content.clear();
    tRequest request;
    request.Url = UrlOf(name);
    request.ReportName = WebFileName(request.Url);
    tResult r = Perform(request);
    if (!r.Ok)
        return;
    // A connection that ends early without an error from the library still falls short.
    if (r.Total > 0 && r.Data.size() != r.Total) {
        fLastError = QStringLiteral("%1 of %2 bytes arrived").arg(r.Data.size()).arg(r.Total);
        return;
    }
    if (IsNotFoundPage(r.Data)) {
        fLastError = QStringLiteral("the server sent a \"not found\" page");
        return;
    }
    content = std::move(r.Data);
}

bool thttpAccess::GetFileTo(const QString &name, const tWebSink &sink)
{
    tRequest request;
    request.Url = UrlOf(name);
    request.ReportName = WebFileName(request.Url);
    request.Sink = &sink;
    const tResult r = Perform(request);
    if (!r.Ok)
        return false;
    if (r.Total > 0 && r.Received != r.Total) {
        fLastError = QStringLiteral("%1 of %2 bytes arrived").arg(r.Received).arg(r.Total);
        return false;
    }
    return true;
}

QDateTime thttpAccess::FileDate(const QString &name)
{
    tRequest request;
    request.Url = UrlOf(name);
    request.HeadOnly = true;
    request.NoCache = true;
    const tResult r = Perform(request);
    if (!r.Ok || r.FileTime < 0)
        return {};
    return QDateTime::fromSecsSinceEpoch(r.FileTime, Qt::UTC);
}

qint64 tftpAccess::FileSize(const QString &name)
{
    tRequest request;
    request.Url = FtpUrl(name);
    request.Ftp = true;
    request.HeadOnly = true;
    const tResult r = Perform(request);
    return r.Ok && r.Total >= 0 ? r.Total : -1;
}

void tftpAccess::GetFile(const QString &name, QByteArray &content)
{
    content.clear();
    tRequest request;
    request.Url = FtpUrl(name);
    request.ReportName = WebFileName(name);
    request.Ftp = true;
    tResult r = Perform(request);
    if (!r.Ok || (r.Total > 0 && r.Data.size() != r.Total))
        return;
    content = std::move(r.Data);
}
