#pragma once
// Fixtures shared by the test programs of every layer: a private home folder, files and run logs
// read back, printed pages read back as text. Games and wheels: game_fixtures.h, wheel_fixtures.h.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Points the home and XDG folders at `path`, so that a test never reads or writes the user's own.
inline void UseHomeFolder(const QString &path)
{
    for (const char *var : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(var, QFile::encodeName(path));
}

// The pages of a PDF file as pdftotext lays them out; empty when it cannot be read.
inline QStringList PdfTextPages(const QString &file)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), file, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// The whole file; empty when it cannot be read.
inline QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The messages of a run log, without the time in front and the memory figure behind.
inline QStringList RunLogMessages(const QString &path)
{
    QStringList messages;
    for (const QByteArray &line : FileBytes(path).split('\n')) {
        if (line.isEmpty())
            continue;
        // "yymmdd hh:mm:ss.z " is 18 or more characters; the message runs up to "[Mem: ".
        const QString text = QString::fromUtf8(line);
        const qsizetype start = text.indexOf(u' ', 7) + 1;
        messages << text.mid(start, text.lastIndexOf(QStringLiteral("[Mem: ")) - start);
    }
    return messages;
}

// A damaged copy of a good file: `bytes` with the bytes at `offset` replaced by `with`.
inline QByteArray Patched(QByteArray bytes, int offset, const QByteArray &with)
{
    return bytes.replace(offset, with.size(), with);
}
