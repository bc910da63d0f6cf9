#pragma once
// The windows' side of what the layers below return: they report, these boxes tell the player
// and ask what to do.

#include "base/result.h"

#include <QStringList>
#include <vector>

struct tUpdaterEnvironment;

// Runs the updater (history/updater.h) and waits for it. When it is not installed the player is
// told so, and OK opens the maker's page; while it still runs after each 15 minutes the player
// is asked: Retry waits on, Cancel ends the program with status 255 (env.Quit, else
// QCoreApplication::exit). True when it ran and ended.
bool RunUpdaterAsking(const QString &exePath, const QStringList &arguments, const tUpdaterEnvironment &env);

// A failed upgrade (TqvVers::GetUpgrade): an older installer still running as an information
// box, anything else as an error box.
void ShowUpgradeFailure(const tError &error);

// A history file that could not be opened (tQvh::Open failing as CannotOpen) as a warning box;
// a file that opened but is not a sound history is not told here.
void ShowHistoryOpenFailure(const tResult<void> &opened);

class tSavedWheels;
// What a call on the saved-wheels store came to: what the store has to tell besides (a damaged
// file set aside, a compaction short of memory), then the call's error, each as an information
// box.
void ShowStoreResult(tSavedWheels &store, const tResult<void> &result);

// Each error as an information box, in order.
void ShowErrors(const std::vector<tError> &errors);
void ShowError(const tError &error);
