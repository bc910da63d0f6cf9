#pragma once
// The maker's side of the versions file: a plain description of upgrades and messages becomes
// the files the web site serves (the versions file, the installers beside it, packed message
// files). The publishing tool and the tests use it.
//
// Description, one item a line, fields separated by "|", "#" starts a comment line:
//   versions|qvvers.dat                      the versions file's name (under exes/)
//   compress|yes                             "no" publishes the text uncompressed
//   upgrades|exes                            the site folder of the installers
//   upgrade|kvrx|1.0.0.0|1.0.0.5|setup.deb   key, minimum, newest version, installer file
//   messages|alerts                          the site folder of the message files
//   message|news|12/14/2026|30|Title|any|none|kvrx|news.rtf
//            name, start m/d/y, days, title, RequireAll, RequireNone, RequireOne, rich text file
// Files are taken relative to the description's folder.

#include "online/qvvers.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct tPublishUpgrade {
    QString Key;
    QString Minimum;
    QString Newest;
    QString InstallerFile; // file name on the site
    QByteArray Installer;
};

struct tPublishMessage {
    QString Name;
    QString Start; // m/d/y
    int Days = 0;
    QString Title;
    QString RequireAll = QStringLiteral("none");
    QString RequireNone = QStringLiteral("none");
    QString RequireOne = QStringLiteral("any");
    QByteArray Rtf;
};

struct tPublication {
    QString VersionsName = QStringLiteral("qvvers.dat");
    bool Compress = true;
    QString UpgradeFolder = QStringLiteral("exes");
    QString MessageFolder = QStringLiteral("alerts");
    QList<tPublishUpgrade> Upgrades;
    QList<tPublishMessage> Messages;
};

std::optional<tPublication> ParsePublication(const QString &description, const QString &baseFolder, QString &error);

// The versions text: upgrades (with each installer's SHA-256), a key section, messages, an end.
QByteArray VersionsText(const tPublication &publication);

// Writes exes/<versions name>, <upgrade folder>/<installer> and <message folder>/<name>.dat under
// outFolder. False with error on the first failure.
bool WritePublication(const tPublication &publication, const QString &outFolder, const tOnlineSettings &settings,
                      QString &error, QStringList *written = nullptr);
