#pragma once
// Web and FTP servers on 127.0.0.1 that a test starts and stops itself: Python's http.server over
// a folder, and pyftpdlib over a folder with one account. Nothing reaches beyond this machine.

#include <QProcess>
#include <QString>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

inline int FreeLocalPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr);
    socklen_t length = sizeof addr;
    ::getsockname(s, reinterpret_cast<sockaddr *>(&addr), &length);
    ::close(s);
    return ntohs(addr.sin_port);
}

inline bool LocalPortAnswers(int port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(uint16_t(port));
    const bool ok = ::connect(s, reinterpret_cast<sockaddr *>(&addr), sizeof addr) == 0;
    ::close(s);
    return ok;
}

// The system's Python, which carries pyftpdlib from the distribution.
inline QString SystemPython()
{
    return QStringLiteral("/usr/bin/python3");
}

class tLocalServer
{
public:
    ~tLocalServer() { Stop(); }
    bool Running() const { return fRunning; }
    int Port() const { return fPort; }
    void Stop()
    {
        if (fProcess.state() != QProcess::NotRunning) {
            fProcess.terminate();
            if (!fProcess.waitForFinished(5000))
                fProcess.kill();
            fProcess.waitForFinished(5000);
        }
        fRunning = false;
    }
    QString Output() { return QString::fromUtf8(fProcess.readAllStandardError()); }

protected:
    bool StartProcess(const QStringList &arguments)
    {
        fPort = FreeLocalPort();
        QStringList args = arguments;
        args.replaceInStrings(QStringLiteral("%PORT%"), QString::number(fPort));
        fProcess.start(SystemPython(), args);
        if (!fProcess.waitForStarted(10000))
            return false;
        for (int i = 0; i < 200 && fProcess.state() == QProcess::Running; ++i) {
            if (LocalPortAnswers(fPort))
                return fRunning = true;
            QThread::msleep(50);
        }
        return false;
    }

    QProcess fProcess;
    int fPort = 0;
    bool fRunning = false;
};

// Serves folder at http://127.0.0.1:<port>/.
class tLocalWebServer : public tLocalServer
{
public:
    explicit tLocalWebServer(const QString &folder)
    {
        StartProcess({QStringLiteral("-m"), QStringLiteral("http.server"), QStringLiteral("--bind"),
                      QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), folder, QStringLiteral("%PORT%")});
    }
    QString Root() const { return QStringLiteral("http://127.0.0.1:%1").arg(fPort); }
};

// Serves folder over FTP to user "maker" with password "secret", writable.
class tLocalFtpServer : public tLocalServer
{
public:
    explicit tLocalFtpServer(const QString &folder)
    {
        const QString script = QStringLiteral("import sys\n"
                                              "from pyftpdlib.authorizers import DummyAuthorizer\n"
                                              "from pyftpdlib.handlers import FTPHandler\n"
                                              "from pyftpdlib.servers import FTPServer\n"
                                              "a = DummyAuthorizer()\n"
                                              "a.add_user('maker', 'secret', sys.argv[1], perm='elradfmw')\n"
                                              "h = FTPHandler\n"
                                              "h.authorizer = a\n"
                                              "h.passive_ports = range(%1, %1 + 1)\n"
                                              "FTPServer(('127.0.0.1', int(sys.argv[2])), h).serve_forever()\n");
        const int passive = FreeLocalPort();
        StartProcess({QStringLiteral("-c"), script.arg(passive), folder, QStringLiteral("%PORT%")});
    }
    QString Server() const { return QStringLiteral("127.0.0.1:%1").arg(fPort); }
    static bool Available()
    {
        QProcess p;
        p.start(SystemPython(), {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
        return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }
};
