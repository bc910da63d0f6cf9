#pragma once
// One long job at a time on a thread of its own, for a window that must keep answering while it
// runs. The job gets the worker itself: it reports how far it got through Report, which also
// answers whether to go on (false once Stop was asked; it waits there while paused). The window
// hears of progress and of the end through signals on its own thread. Deleting the worker stops
// the job and waits for it, so a window that owns one can close at any moment.

#include <QObject>
#include <atomic>
#include <cstdint>
#include <functional>

class QThread;

class tWorker : public QObject
{
    Q_OBJECT
public:
    using tJob = std::function<void(tWorker &worker)>;

    explicit tWorker(QObject *parent = nullptr);
    ~tWorker() override;
    tWorker(const tWorker &) = delete;
    tWorker &operator=(const tWorker &) = delete;

    // Starts the job; false while another one runs. Clears Stop and Pause.
    bool Start(tJob job);
    // From the window's thread: true from Start until finished has been sent.
    bool Running() const { return fThread != nullptr; }
    // Asks the job to end at its next Report (any thread; nothing happens when none runs).
    void Stop();
    void SetPaused(bool paused);
    bool Paused() const { return fPaused; }
    // Stop, then wait until the job has ended; finished is not sent for a job ended this way.
    void StopAndWait();

    // For the job, on its thread: done of total (the window receives the latest pair, never a
    // queue of them). Waits while paused. False once Stop was asked.
    bool Report(int64_t done, int64_t total);
    bool StopRequested() const { return fStop; }

    // Called on the worker's thread before each job (tests hold a job there until they are ready).
    static void SetJobHook(std::function<void(tWorker &worker)> hook);

signals:
    void progress(qint64 done, qint64 total);
    // The job has returned (its thread has ended); on the window's thread.
    void finished();

private:
    void Finish();

    QThread *fThread = nullptr;
    uint64_t fGeneration = 0;
    std::atomic<bool> fStop = false;
    std::atomic<bool> fPaused = false;
    std::atomic<bool> fPosted = false;
    std::atomic<int64_t> fDone = 0, fTotal = 0;
};
