// The INI store with many sections or many keys: parsing, writing the text, a real save to a
// file (synced), and looking every key up once. The argument is the number of sections or keys.
#include "base/config.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

// n sections of one key each, as a history-per-section file grown large.
QByteArray ManySections(int n)
{
    QByteArray text;
    for (int i = 0; i < n; ++i)
        text += "[history" + QByteArray::number(i) + "]\r\nqvhrange=1-" + QByteArray::number(i) + ",0\r\n\r\n";
    return text;
}

// One section of n keys.
QByteArray ManyKeys(int n)
{
    QByteArray text = "[mirakvrx]\r\n";
    for (int i = 0; i < n; ++i)
        text += "key" + QByteArray::number(i) + '=' + QByteArray::number(i * 7) + "\r\n";
    return text + "\r\n";
}

QByteArray Sample(bool sections, int n)
{
    return sections ? ManySections(n) : ManyKeys(n);
}

void Parse(benchmark::State &state, bool sections)
{
    const int n = int(state.range(0));
    const QByteArray bytes = Sample(sections, n);
    for (auto _ : state) {
        const tIniContents ini = tIniContents::Parse(bytes);
        benchmark::DoNotOptimize(ini.IsEmpty());
    }
    const tIniContents ini = tIniContents::Parse(bytes);
    if ((sections ? ini.Sections().size() : ini.Keys(u"mirakvrx").size()) != n)
        state.SkipWithError("not everything was read");
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void ToBytes(benchmark::State &state, bool sections)
{
    const QByteArray bytes = Sample(sections, int(state.range(0)));
    const tIniContents ini = tIniContents::Parse(bytes);
    QByteArray written;
    for (auto _ : state) {
        written = ini.ToBytes();
        benchmark::DoNotOptimize(written.data());
    }
    if (written != bytes)
        state.SkipWithError("the text written differs from the text read");
    state.SetBytesProcessed(int64_t(state.iterations()) * written.size());
}

// Loads the file through the settings store and saves it back, as at start and at shutdown.
void LoadAndSave(benchmark::State &state, bool sections, bool save)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("settings.ini"));
    const QByteArray bytes = Sample(sections, int(state.range(0)));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
            state.SkipWithError("the sample file could not be written");
            return;
        }
    }
    if (!save) {
        for (auto _ : state) {
            tConfig config(path);
            benchmark::DoNotOptimize(config.Contents().IsEmpty());
        }
        return;
    }
    tConfig config(path);
    config.OpenSection(QStringLiteral("mirakvrx"));
    for (auto _ : state) {
        if (!config.Flush())
            state.SkipWithError("the save failed");
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != bytes)
        state.SkipWithError("the saved file differs");
}

// Every key looked up once, named in upper case so that the case-insensitive path is taken.
void LookUpEveryKey(benchmark::State &state, bool sections)
{
    const int n = int(state.range(0));
    const tIniContents ini = tIniContents::Parse(Sample(sections, n));
    std::vector<std::pair<QString, QString>> names;
    names.reserve(size_t(n));
    for (int i = 0; i < n; ++i) {
        if (sections)
            names.emplace_back(QStringLiteral("HISTORY%1").arg(i), QStringLiteral("QVHRANGE"));
        else
            names.emplace_back(QStringLiteral("MIRAKVRX"), QStringLiteral("KEY%1").arg(i));
    }
    int found = 0;
    for (auto _ : state) {
        found = 0;
        for (const auto &[section, key] : names)
            found += ini.Value(section, key) != nullptr;
        benchmark::DoNotOptimize(found);
    }
    if (found != n)
        state.SkipWithError("a key was not found");
    state.SetItemsProcessed(int64_t(state.iterations()) * n);
}

void BM_ParseManySections(benchmark::State &state)
{
    Parse(state, true);
}
void BM_ParseManyKeys(benchmark::State &state)
{
    Parse(state, false);
}
void BM_ToBytesManySections(benchmark::State &state)
{
    ToBytes(state, true);
}
void BM_ToBytesManyKeys(benchmark::State &state)
{
    ToBytes(state, false);
}
void BM_LoadFileManySections(benchmark::State &state)
{
    LoadAndSave(state, true, false);
}
void BM_LoadFileManyKeys(benchmark::State &state)
{
    LoadAndSave(state, false, false);
}
void BM_SaveFileManySections(benchmark::State &state)
{
    LoadAndSave(state, true, true);
}
void BM_SaveFileManyKeys(benchmark::State &state)
{
    LoadAndSave(state, false, true);
}
void BM_LookUpManySections(benchmark::State &state)
{
    LookUpEveryKey(state, true);
}
void BM_LookUpManyKeys(benchmark::State &state)
{
    LookUpEveryKey(state, false);
}

} // namespace

// 5,000 shows the small case; 100,000 is the size the store must handle without slowing down.
#define CONFIG_SIZES ->Arg(5000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_ParseManySections) CONFIG_SIZES;
BENCHMARK(BM_ParseManyKeys) CONFIG_SIZES;
BENCHMARK(BM_ToBytesManySections) CONFIG_SIZES;
BENCHMARK(BM_ToBytesManyKeys) CONFIG_SIZES;
BENCHMARK(BM_LoadFileManySections) CONFIG_SIZES;
BENCHMARK(BM_LoadFileManyKeys) CONFIG_SIZES;
BENCHMARK(BM_SaveFileManySections) CONFIG_SIZES->UseRealTime();
BENCHMARK(BM_SaveFileManyKeys) CONFIG_SIZES->UseRealTime();
BENCHMARK(BM_LookUpManySections) CONFIG_SIZES;
BENCHMARK(BM_LookUpManyKeys) CONFIG_SIZES;

BENCHMARK_MAIN();
