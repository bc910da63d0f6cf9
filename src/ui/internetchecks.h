#pragma once
// The program's online services: the versions file object, the internet checks, the start-up
// offer of upgrades and messages, "Check for Upgrade", "Check for Message from Quorvex" and
// "Browse Past Messages".
//
// Settings of the program section with built-in defaults: "SiteAddress" (the maker's site that
// serves exes/qvvers.dat), "VersionsMask" (hexadecimal), "VersionsKeySeed", "SupportAddress".

#include "online/qvvers.h"

#include <QString>
#include <functional>
#include <memory>

class QObject;
class QThread;
class QWidget;
class TBaseData;

class tOnlineServices
{
public:
    // Creates the versions object, which reads only its local copy.
    tOnlineServices(TBaseData &config, QWidget *mainWindow);
    ~tOnlineServices();

    static tOnlineSettings SettingsOf(const TBaseData &config);
    QString VersionsUrl() const;

    TqvVers &Versions() { return *fVersions; }
    // Fetches a stale versions file, looks for a message and an upgrade; the valid flag.
    bool InternetChecks();
    // The newest version when it is an upgrade for this program; empty otherwise.
    const QString &AvailableUpgrade() const { return fAvailableUpgrade; }
    bool MessageAvailable() const { return fMessageAvailable; }

    // The first idle moment after start (never on the first run). A stale versions file is fetched
    // on a worker thread, the window answering meanwhile; the offer follows when it is done. A
    // fetch that failed is not tried again by the offer.
    void StartupOffer();
    // The start-up offer's fetch is under way.
    bool StartupFetchRunning() const;
    // "Check for Upgrade"; silent from the start-up offer.
    void CheckForUpgrade(bool silent);
    bool GetNewVersion();
    // "Check for Message from Quorvex" (fromMenu) or the start-up offer's message check.
    void CheckMessages(bool fromMenu);
    // "Browse Past Messages".
    void BrowsePastMessages();
    QString MessagesFolder() const;

    // Tests: how the access object is made (a site root → the object); empty restores HTTP.
    using tAccessFactory = std::function<std::unique_ptr<tAbstractWebAccess>(const QString &siteRoot)>;
    static tAccessFactory SetAccessFactory(tAccessFactory factory);

private:
    // The checks on what the versions file holds, after any fetch.
    bool EvaluateChecks(bool valid);
    void FinishStartupOffer();
    // Offers the message the checks found; tells that there is none only when asked (fromMenu).
    void OfferMessage(bool fromMenu);

    TBaseData &fConfig;
    QWidget *fMainWindow;
    std::unique_ptr<TqvVers> fVersions;
    QString fAvailableUpgrade;
    bool fMessageAvailable = false;
    bool fBusy = false;
    // Lives on the window's thread: the worker's end is handled there.
    std::unique_ptr<QObject> fContext;
    std::unique_ptr<QThread> fWorker;
    std::shared_ptr<tAbstractWebAccess::tControl> fWorkerControl;
};
