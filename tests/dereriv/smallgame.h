#pragma once
// A small bundled game for the updater's tests: its games file and a results file.

#include <QByteArray>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

inline void PutFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// One power-ball game "oh5" with `rows` drawings three days apart from 1 January 2021, as
// bundled data in `folder`.
inline void SmallGameData(const QString &folder, int rows)
{
    PutFile(folder + QStringLiteral("/games.ini"), "[oh5]\nname=Rolling Cash 5\nstate=oh\npick=5\ndraw=5\nbonus=1\n"
                                                   "power=1\nera1=2020-01-01,39,20\nsource1=draws/oh5.csv\n");
    QByteArray text = "date,white_balls,red_ball,power_play\n";
    for (int i = 0; i < rows; ++i)
        text += QDate(2021, 1, 1).addDays(i * 3).toString(QStringLiteral("MM/dd/yyyy")).toLatin1() + ","
                + QByteArray::number(1 + i % 30) + "|31|32|33|34," + QByteArray::number(1 + i % 20) + ",2X\n";
    PutFile(folder + QStringLiteral("/draws/oh5.csv"), text);
}
