#pragma once
// The form of a results file, as the games file describes it, so that the importer and the
// updater read the files the lotteries publish as they stand. A form is a section of the games
// file named "form:NAME":
//
//   [form:nyopen]
//   separator=,            between columns: one character, "tab", "semicolon" or "space" (runs of blanks)
//   quote=1                double quotes group a column (a doubled quote stands for one); 0 = none
//   header=1               lines before the first drawing (the header row), blank lines not counted
//   date=1                 the column of the drawing date (columns count from 1)
//   dateformat=MM/DD/YYYY  YYYY year, M or MM month, D or DD day, MMM month name (full or the first
//                          three letters, English), WWW a weekday name that is passed over; other
//                          characters stand for themselves, a blank for any run of blanks
//   numbers=2,3            the columns of the numbers in the order the game draws them: main numbers
//                          first, then bonus numbers; "2-7" is columns 2 to 7
//   numbersep=space        between numbers inside one column: one character or "space"
//                          (empty: every column holds one number)
//
// A game names the form of its bundled results (sourceform=NAME) and of its download
// (urlform=NAME). Columns after the last one used are not read; rows dated before the game's first
// era belong to an older game and are passed over.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

struct tResultsFormat {
    QString Name; // empty: no described form (the importer recognises its own layouts)
    QChar Separator = u',';
    bool SeparatorBlanks = false; // columns are separated by runs of blanks
    bool Quotes = true;
    int HeaderLines = 1;
    int DateColumn = 1;
    QString DateFormat = QStringLiteral("M/D/YYYY");
    std::vector<int> NumberColumns; // 1-based, in reading order
    QChar NumberSeparator;          // null: one number per column
    bool NumberBlanks = false;      // numbers inside a column are separated by runs of blanks

    bool IsSet() const { return !Name.isEmpty(); }
    int LastColumn() const; // the highest column the form reads

    // A form from the keys of its section (lower-case key, value). False with *problem naming
    // the key at fault.
    static bool FromKeys(const QString &name, const QList<std::pair<QString, QString>> &keys, tResultsFormat &form,
                         QString *problem);

    // Splits one line into its columns; false for a quote left open.
    bool SplitLine(QStringView line, QStringList &columns) const;
    // The number texts of a row's columns, in reading order; false with *problem when a column
    // the form reads is missing.
    bool NumberTexts(const QStringList &columns, QStringList &numbers, QString *problem) const;
    // A date written in the form's date format; invalid when it is not one.
    QDate ReadDate(QStringView text) const;
};

// A date in the given pattern (see the header comment); invalid when the text does not fit it.
QDate ReadPatternDate(QStringView text, QStringView pattern);
// Whether a date pattern is one ReadPatternDate can read (a year, a month and a day, once each).
bool IsDatePattern(QStringView pattern);
