#pragma once
// A paged report whose pages say who they are, in text and in colour, for the print engine's and
// the preview's tests; and the process's memory figures.

#include "output/printengine.h"

#include <QColor>
#include <QFile>
#include <QPainter>
#include <QThread>
#include <vector>

// Page n prints its header ("Page n") and fills its body with ColourOf(n). Every page drawn is
// recorded, canvas or not.
class tColourPages : public tPagedReport
{
public:
    explicit tColourPages(int pages, int pauseMs = 0) : fPages(pages), fPauseMs(pauseMs) {}

    int PageCount(tPrintSupport &) override { return fPages; }
    void PaintPage(tPrintSupport &job, int page) override
    {
        painted.push_back(page);
        pageNumbers.push_back(job.PageNumber);
        PrintPageHeader(job, QStringLiteral("Colour pages"), QString(), QStringLiteral("Body of page %1").arg(page),
                        QString());
        if (job.Canvas)
            job.Canvas->fillRect(BodyRect(job), ColourOf(page));
        if (fPauseMs > 0)
            QThread::msleep(fPauseMs);
    }

    // Below the header, in printer pixels.
    static QRect BodyRect(const tPrintSupport &job)
    {
        return QRect(job.Left, job.Top + job.PpiY * 3 / 4 + job.PpiY / 4, job.Width(),
                     job.Bottom - job.Top - job.PpiY * 3 / 4 - job.PpiY / 4);
    }
    static QColor ColourOf(int page) { return QColor(page & 0xFF, (page >> 8) & 0xFF, 0x80 | ((page >> 16) & 0x7F)); }
    // The page a colour stands for; 0 when it is none of them (white, grey).
    static int PageOf(const QColor &c)
    {
        if ((c.blue() & 0x80) == 0)
            return 0;
        return c.red() | (c.green() << 8) | ((c.blue() & 0x7F) << 16);
    }

    std::vector<int> painted;     // page arguments, in order
    std::vector<int> pageNumbers; // job.PageNumber on entry

private:
    int fPages;
    int fPauseMs;
};

// A field of /proc/self/status in kB ("VmRSS", "VmHWM"); 0 when it cannot be read.
inline qint64 ProcessMemoryKb(const char *field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray prefix = QByteArray(field) + ':';
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

// Starts the peak (VmHWM) afresh from the present size; false where the system does not allow it.
inline bool ResetPeakMemory()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}
