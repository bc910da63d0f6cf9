#pragma once
// The updater's games file: which lottery games it keeps, their rules and eras, and where their
// results come from. An INI text, one section per game named by the base name of its history file:
//
//   [drawfetch]
//   default=pb5                      the game "mira.def" names when the folder has no default yet
//   [pb5]
//   name=Powerball                   game name (at most 29 characters)
//   state=pb                         state or country code; the base name must start with it
//   pick=5  draw=5  bonus=1  power=1 pick size, main numbers drawn, bonus numbers, own bonus pool
//   bonusname=Powerball              optional (at most 37 characters)
//   era1=1997-11-01,49,42            first drawing date, highest main, highest bonus (0 = shared)
//   source1=draws/powerball-1997-2015.csv   bundled results, relative to the data folder
//   url=https://…                    optional download address of a results file
//   sourceform=NAME  urlform=NAME    the forms of the bundled results and of the download, each a
//                                    section [form:NAME] (resultsformat.h); without one the
//                                    importer recognises its own layouts by their header row
//   days=wed,sat                     drawing weekdays (mon … sun), for the next drawing day
//
// Games with a fault are refused with the line that shows it; the others still load.

#include "history/historywriter.h"
#include "history/resultsformat.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

struct tGameEra {
    QDate Start;
    int HighMain = 0;
    int HighBonus = 0; // 0: bonus numbers share the main range

    bool operator==(const tGameEra &) const = default;
};

struct tGameDef {
    QString BaseName; // lower case, 2 … 8 characters of a–z and 0–9
    QString Name;
    QString StateCode; // lower case
    QString BonusName;
    int Pick = 0;
    int Draw = 0;
    int Bonus = 0;
    bool Power = false;
    QList<tGameEra> Eras;      // 1 … 10, dates ascending
    QStringList Sources;       // relative paths inside the data folder
    QString Url;               // empty or an http(s) address
    tResultsFormat SourceForm; // unset: the importer's own layouts
    tResultsFormat UrlForm;
    uint8_t DrawDays = 0; // bit d set: drawings on weekday d (1 = Monday … 7 = Sunday)
    int Line = 0;         // line of the section header, for messages

    // The era in force on a date (the first era for a date before it).
    const tGameEra &EraOn(const QDate &date) const;
};

struct tGamesFile {
    QString DefaultGame;
    QList<tGameDef> Games;
    QList<tResultsFormat> Forms;
    QStringList Problems; // "games.ini line 12: …", one per refused game or ignored line

    const tGameDef *Find(const QString &baseName) const;
};

constexpr qint64 kMaxGamesFileSize = 1024 * 1024;
constexpr int kMaxGames = 500;

// The state or country code the base name carries: everything before "keno", else everything
// before the first digit. Games must be named so that this equals their state code.
QString GameStateCodeOf(const QString &baseName);

// label names the file in problem texts.
tGamesFile ParseGamesFile(const QByteArray &text, const QString &label = QStringLiteral("games.ini"));
// A missing, unreadable or oversized file gives no games and one problem.
tGamesFile LoadGamesFile(const QString &path);

// The rules of a game of the games file, as the history writer takes them.
tHistoryGame HistoryGameOf(const tGameDef &def);

// "mon,wed,sat" as weekday bits (bit 1 = Monday … bit 7 = Sunday); false for anything else.
bool ParseDrawDays(const QString &text, uint8_t &days);
// The weekday bits as "Mon, Wed, Sat".
QString DrawDaysText(uint8_t days);
