#pragma once
// The run log: a plain text file beside the settings file (extension ".log") with one line per
// notable step, "yymmdd hh:mm:ss.z " + message + "[Mem: n]" + CR LF. Opened once, it takes each line in one unbuffered
// write, so another program can read it while this one runs and a crash loses at most the line being written; deleted
// meanwhile, it is made anew at the next line. A line that cannot be written is dropped silently.

#include <QDateTime>
#include <QString>
#include <QtGlobal>
#include <cstdint>

// Logging is on when enable is true or the command line, lower-cased, holds "/log". When on:
// the log path is the settings path with the extension ".log", its folder is created, an old
// log is deleted and "== Logging Initialized. Build <version>" is written. Calling it again
// starts over with the new path.
void StartLog(const QString &settingsFilePath, bool enable);
// Logging off (tools and tests); the file stays.
void StopLog();
bool LoggingOn();
QString LogFilePath();

// printf-style formatting (QString::asprintf: pass texts as qUtf8Printable). Returns the message
// when its line was written, else an empty text.
QString LogFormat(const char *format, ...) Q_ATTRIBUTE_FORMAT_PRINTF(1, 2);
// The text taken literally ("%" stays "%").
QString LogLine(const QString &text);

// One line as written: time, message, memory in use with the locale's thousands separators,
// CR LF. ("z" is the milliseconds without leading zeros.)
QString FormatLogLine(const QDateTime &time, const QString &message, uint64_t memoryInUse);
