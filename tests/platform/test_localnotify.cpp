// Notifications on a named local socket: what a second copy of the program sends reaches the
// running one; nobody listening is no error.

#include "platform/localnotify.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

TEST(LocalNotify, AMessageReachesTheListenerAndAStaleSocketIsReplaced)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_FALSE(SendLocalNotification(QStringLiteral("KVRTEST"), "raise", dir.path())); // nobody listens

    // A socket file left by a copy that died.
    QFile stale(tLocalNotifyListener::SocketPathFor(QStringLiteral("KVRTEST"), dir.path()));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.close();

    QList<QByteArray> received;
    {
        tLocalNotifyListener listener(QStringLiteral("KVRTEST"), dir.path());
        ASSERT_TRUE(listener.Listening());
        QObject::connect(&listener, &tLocalNotifyListener::Received,
                         [&](const QByteArray &message) { received << message; });
        EXPECT_TRUE(SendLocalNotification(QStringLiteral("KVRTEST"), "raise", dir.path()));
        EXPECT_TRUE(SendLocalNotification(QStringLiteral("KVRTEST"), QByteArray(10000, 'x'), dir.path()));
        QElapsedTimer clock;
        clock.start();
        while (received.size() < 2 && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    ASSERT_EQ(received.size(), 2);
    EXPECT_EQ(received[0], "raise");
    EXPECT_EQ(received[1], QByteArray(4096, 'x')); // cut at the limit
    // The listener removes its socket when it goes.
    EXPECT_FALSE(QFile::exists(tLocalNotifyListener::SocketPathFor(QStringLiteral("KVRTEST"), dir.path())));
    EXPECT_FALSE(SendLocalNotification(QStringLiteral("KVRTEST"), "raise", dir.path()));
}
