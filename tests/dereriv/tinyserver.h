#pragma once
// A one-connection-at-a-time HTTP server on 127.0.0.1 for the updater's download tests: every
// request gets the same response bytes, optionally cut after `sendOnly` bytes. The connection is
// then closed, or with Hold kept open without a further byte until the server goes (a server
// that has stalled mid-transfer). Trickle makes it send slowly.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

class tTinyServer
{
public:
    enum tAfterSending { Close, Hold };

    tTinyServer(QByteArray response, qsizetype sendOnly = -1, tAfterSending after = Close)
        : fResponse(std::move(response)), fSendOnly(sendOnly), fAfter(after)
    {
        fSocket = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(fSocket, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
        ::listen(fSocket, 4);
        socklen_t length = sizeof addr;
        ::getsockname(fSocket, reinterpret_cast<sockaddr *>(&addr), &length);
        fPort = ntohs(addr.sin_port);
        fThread = std::thread([this] { Serve(); });
    }
    ~tTinyServer()
    {
        fStop = true;
        ::shutdown(fSocket, SHUT_RDWR);
        ::close(fSocket);
        fThread.join();
    }
    tTinyServer(const tTinyServer &) = delete;
    tTinyServer &operator=(const tTinyServer &) = delete;

    QString Url(const char *path = "/results.csv") const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(fPort).arg(QLatin1String(path));
    }
    int Requests() const { return fRequests; }
    // After the first `from` bytes the rest goes `step` bytes every gap (a server that trickles).
    void Trickle(std::chrono::milliseconds gap, qsizetype from, qsizetype step = 1)
    {
        fGapMs = int(gap.count());
        fTrickleFrom = from;
        fStep = step;
    }

    static QByteArray Ok(const QByteArray &body)
    {
        return "HTTP/1.1 200 OK\r\nContent-Type: text/csv\r\nContent-Length: " + QByteArray::number(body.size())
               + "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void Serve()
    {
        while (!fStop) {
            const int client = ::accept(fSocket, nullptr, nullptr);
            if (client < 0)
                return;
            char buffer[4096];
            QByteArray request;
            while (!request.contains("\r\n\r\n")) {
                const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
                if (n <= 0)
                    break;
                request.append(buffer, n);
            }
            ++fRequests;
            const qsizetype count = fSendOnly >= 0 ? qMin(fSendOnly, fResponse.size()) : fResponse.size();
            qsizetype sent = 0;
            while (sent < count && !fStop) {
                const bool trickling = fGapMs > 0 && sent >= fTrickleFrom;
                if (trickling)
                    for (int waited = 0; waited < fGapMs && !fStop; waited += 10)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                const qsizetype chunk =
                    trickling ? qsizetype(fStep) : (fGapMs > 0 ? fTrickleFrom - sent : count - sent);
                const ssize_t n =
                    ::send(client, fResponse.constData() + sent, size_t(qMin(chunk, count - sent)), MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                sent += n;
            }
            while (fAfter == Hold && !fStop)
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ::close(client);
        }
    }

    QByteArray fResponse;
    qsizetype fSendOnly;
    tAfterSending fAfter;
    int fSocket = -1;
    int fPort = 0;
    std::atomic<bool> fStop{false};
    std::atomic<int> fGapMs{0};
    std::atomic<qsizetype> fTrickleFrom{0};
    std::atomic<qsizetype> fStep{1};
    std::atomic<int> fRequests{0};
    std::thread fThread;
};
