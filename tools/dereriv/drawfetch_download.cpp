// One HTTP(S) download into memory through libcurl: TLS verification on, only http and https
// (also after redirects), a size limit, time limits and a progress callback that may cancel.
#include "dereriv/drawfetch.h"

#include "version.h"

#include <curl/curl.h>
#include <mutex>

namespace {

struct tTransfer {
    QByteArray *Data = nullptr;
    qint64 MaxBytes = 0;
    bool TooLarge = false;
    const tDownloadProgress *Progress = nullptr;
    bool CancelledByCaller = false;
};

size_t WriteReceived(char *ptr, size_t size, size_t count, void *user)
{
    auto *transfer = static_cast<tTransfer *>(user);
    const size_t bytes = size * count;
    if (qint64(transfer->Data->size()) + qint64(bytes) > transfer->MaxBytes) {
        transfer->TooLarge = true;
        return 0; // makes libcurl stop with a write error
    }
    transfer->Data->append(ptr, qsizetype(bytes));
    return bytes;
}

int TransferProgress(void *user, curl_off_t total, curl_off_t done, curl_off_t, curl_off_t)
{
    auto *transfer = static_cast<tTransfer *>(user);
    if (transfer->Progress && *transfer->Progress && !(*transfer->Progress)(qint64(done), qint64(total))) {
        transfer->CancelledByCaller = true;
        return 1;
    }
    return 0;
}

} // namespace

tDownloadResult DownloadToMemory(const QString &url, qint64 maxBytes, int connectTimeoutSeconds,
                                 int transferTimeoutSeconds, const tDownloadProgress &progress)
{
    static std::once_flag globalInit;
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    tDownloadResult result;
    CURL *curl = curl_easy_init();
    if (!curl) {
        result.Error = QStringLiteral("the download library could not start");
        return result;
    }
    tTransfer transfer;
    transfer.Data = &result.Data;
    transfer.MaxBytes = maxBytes;
    transfer.Progress = &progress;
    const QByteArray address = url.toUtf8();
    char errorText[CURL_ERROR_SIZE] = {0};

    curl_easy_setopt(curl, CURLOPT_URL, address.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(connectTimeoutSeconds));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, long(transferTimeoutSeconds));
    // A connection that goes quiet for a minute is given up long before the overall limit.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(maxBytes));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Drawfetch/" TESSARO_VERSION_TEXT);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteReceived);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, TransferProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &result.Status);
    curl_easy_cleanup(curl);

    if (transfer.CancelledByCaller) {
        result.Error = QStringLiteral("cancelled");
    } else if (transfer.TooLarge || rc == CURLE_FILESIZE_EXCEEDED) {
        result.Error = QStringLiteral("the file is larger than %1 bytes").arg(maxBytes);
    } else if (rc != CURLE_OK) {
        result.Error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc));
    } else if (result.Status != 200) {
        result.Error = QStringLiteral("the server answered with status %1").arg(result.Status);
    } else {
        result.Ok = true;
    }
    if (!result.Ok)
        result.Data.clear();
    return result;
}
