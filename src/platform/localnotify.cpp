#include "platform/localnotify.h"

#include "platform/singleinstance.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr qsizetype kMaxMessage = 4096;

bool FillAddress(const QString &path, sockaddr_un &address)
{
    const QByteArray native = QFile::encodeName(path);
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (native.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    return true;
}

} // namespace

QString tLocalNotifyListener::SocketPathFor(const QString &name, const QString &folder)
{
    return QDir(UserRuntimeFolder(folder)).filePath(name + QStringLiteral(".sock"));
}

tLocalNotifyListener::tLocalNotifyListener(const QString &name, const QString &folder, QObject *parent)
    : QObject(parent), fPath(SocketPathFor(name, folder))
{
    sockaddr_un address;
    if (!FillAddress(fPath, address))
        return;
    QDir().mkpath(QFileInfo(fPath).absolutePath());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return;
    ::unlink(address.sun_path); // left by a copy that died
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0) {
        ::close(fd);
        return;
    }
    fFd = fd;
    fNotifier = new QSocketNotifier(fFd, QSocketNotifier::Read, this);
    connect(fNotifier, &QSocketNotifier::activated, this, &tLocalNotifyListener::Accept);
}

tLocalNotifyListener::~tLocalNotifyListener()
{
    if (fFd >= 0) {
        delete fNotifier;
        ::close(fFd);
        QFile::remove(fPath);
    }
}

void tLocalNotifyListener::Accept()
{
    for (;;) {
        const int client = ::accept4(fFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            return;
        // A sender writes its few bytes and closes; one that never does is not waited on long.
        QByteArray message;
        char buffer[512];
        while (message.size() < kMaxMessage) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 200) <= 0)
                break;
            const ssize_t n = ::read(client, buffer, sizeof buffer);
            if (n <= 0)
                break;
            message.append(buffer, qsizetype(n));
        }
        ::close(client);
        emit Received(message.left(kMaxMessage));
    }
}

bool SendLocalNotification(const QString &name, const QByteArray &message, const QString &folder)
{
    sockaddr_un address;
    if (!FillAddress(tLocalNotifyListener::SocketPathFor(name, folder), address))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    bool ok = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    const QByteArray bytes = message.left(kMaxMessage);
    qsizetype sent = 0;
    while (ok && sent < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        ok = n > 0 || (n < 0 && errno == EINTR);
        sent += std::max<ssize_t>(n, 0);
    }
    ::close(fd);
    return ok;
}
