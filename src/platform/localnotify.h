#pragma once
// Notifications between programs of the same user on a named local socket in the user's runtime
// folder: a second copy of the program asks the running one to come to the front, and programs
// of the suite tell each other of changes. Nobody is required to listen.

#include <QByteArray>
#include <QObject>
#include <QString>

class QSocketNotifier;

class tLocalNotifyListener : public QObject
{
    Q_OBJECT
public:
    // folder empty: the user's runtime folder. A socket file left by a copy that died is
    // replaced; the caller makes sure only one copy listens (its single-instance lock).
    explicit tLocalNotifyListener(const QString &name, const QString &folder = QString(), QObject *parent = nullptr);
    ~tLocalNotifyListener() override;

    bool Listening() const { return fFd >= 0; }
    static QString SocketPathFor(const QString &name, const QString &folder = QString());

signals:
    void Received(const QByteArray &message);

private:
    void Accept();

    QString fPath;
    int fFd = -1;
    QSocketNotifier *fNotifier = nullptr;
};

// Sends message (at most 4 KB) to whoever listens on name; false when nobody does.
bool SendLocalNotification(const QString &name, const QByteArray &message, const QString &folder = QString());
