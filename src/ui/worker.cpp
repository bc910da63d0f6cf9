#include "ui/worker.h"

#include <QThread>
#include <mutex>

namespace {

std::mutex &HookMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::function<void(tWorker &)> &JobHook()
{
    static std::function<void(tWorker &)> hook;
    return hook;
}

} // namespace

tWorker::tWorker(QObject *parent) : QObject(parent) {}

tWorker::~tWorker()
{
    StopAndWait();
}

void tWorker::SetJobHook(std::function<void(tWorker &worker)> hook)
{
    const std::lock_guard lock(HookMutex());
    JobHook() = std::move(hook);
}

bool tWorker::Start(tJob job)
{
    if (fThread)
        return false;
    fStop = false;
    fPaused = false;
    fDone = 0;
    fTotal = 0;
    std::function<void(tWorker &)> hook;
    {
        const std::lock_guard lock(HookMutex());
        hook = JobHook();
    }
    fThread = QThread::create([this, job = std::move(job), hook = std::move(hook)] {
        if (hook)
            hook(*this);
        job(*this);
    });
    fThread->setObjectName(QStringLiteral("tWorker"));
    // QThread::finished comes from the ending thread; this object hears it on its own.
    // A job ended by StopAndWait may still have its end queued: the count tells them apart.
    const uint64_t generation = ++fGeneration;
    connect(
        fThread, &QThread::finished, this,
        [this, generation] {
            if (generation == fGeneration)
                Finish();
        },
        Qt::QueuedConnection);
    fThread->start();
    return true;
}

void tWorker::Finish()
{
    if (!fThread)
        return;
    fThread->wait();
    delete fThread;
    fThread = nullptr;
    emit finished();
}

void tWorker::Stop()
{
    if (fThread)
        fStop = true;
}

void tWorker::SetPaused(bool paused)
{
    fPaused = paused;
}

void tWorker::StopAndWait()
{
    if (!fThread)
        return;
    fStop = true;
    fThread->wait();
    delete fThread; // its queued finished goes with it
    fThread = nullptr;
}

bool tWorker::Report(int64_t done, int64_t total)
{
    fDone = done;
    fTotal = total;
    // One message in the window's queue at a time, carrying the latest figures.
    if (!fPosted.exchange(true))
        QMetaObject::invokeMethod(
            this,
            [this] {
                fPosted = false;
                emit progress(fDone, fTotal);
            },
            Qt::QueuedConnection);
    while (fPaused && !fStop)
        QThread::msleep(20);
    return !fStop;
}
