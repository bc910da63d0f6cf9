// Opening the saved wheels tab on a full store (65,535 wheels, the store's limit): the store
// opened and its index read, the list's rows built for "All", and the cells of a first screen
// read from the index.
#include "core/savedwheels.h"
#include "ui/savedwheellist.h"
#include "support/wheel_fixtures.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>

namespace {

template <typename T>
void Put(QByteArray &bytes, int offset, T value)
{
    std::memcpy(bytes.data() + offset, &value, sizeof value);
}

// The store file written directly (adding 65,535 wheels one by one would rewrite the growing
// index every time).
QString FullStore(const QTemporaryDir &dir)
{
    constexpr int kCount = 65535;
    tFilteredWheel wheel(SequentialWheel(6, 10, 0, 49));
    QBuffer data;
    data.open(QIODevice::WriteOnly);
    wheel.WriteToStream(data, 46000.5);
    const QByteArray one = data.data();

    QByteArray file(tSavedWheels::kHeaderSize, '\0');
    file.reserve(tSavedWheels::kHeaderSize + kCount * (one.size() + tSavedWheels::kEntrySize));
    QByteArray index(kCount * tSavedWheels::kEntrySize, '\0');
    for (int i = 0; i < kCount; ++i) {
        const int offset = int(file.size());
        file += one;
        const int e = i * tSavedWheels::kEntrySize;
        index[e + 0] = char(3 + i % 8); // pick sizes 3 … 10
        index[e + 1] = 0;
        index[e + 2] = 10;
        index[e + 3] = 49;
        Put<int32_t>(index, e + 4, 210);
        Put<double>(index, e + 8, 46000.5 + i / 1000.0);
        const QByteArray ref = QByteArray("Wheel ") + QByteArray::number(i);
        index[e + 16] = char(ref.size());
        std::memcpy(index.data() + e + 17, ref.constData(), size_t(ref.size()));
        Put<int32_t>(index, e + 68, int32_t(one.size()));
        Put<int32_t>(index, e + 76, offset);
    }
    std::memcpy(file.data(), "kvr ", 4);
    Put<uint16_t>(file, 4, tSavedWheels::kVersion);
    Put<uint16_t>(file, 6, uint16_t(kCount));
    Put<int32_t>(file, 8, int32_t(file.size()));
    Put<int32_t>(file, 12, int32_t(index.size()));
    file += index;
    const QString path = dir.filePath(QStringLiteral("bench.sw"));
    QFile out(path);
    out.open(QIODevice::WriteOnly);
    out.write(file);
    return path;
}

void BM_OpenSavedWheelsTabFullStore(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = FullStore(dir);
    for (auto _ : state) {
        tSavedWheels store(path);
        tSavedWheelListModel model;
        model.SetStore(&store);
        model.SetPick(tSavedWheelListModel::kAllPicks);
        // A first screen: 30 rows of every column.
        for (int row = 0; row < 30; ++row)
            for (int col = 0; col < tSavedWheelListModel::kColumns; ++col)
                benchmark::DoNotOptimize(model.data(model.index(row, col), Qt::DisplayRole));
        if (store.Count() != 65535 || model.ShownCount() != 65535)
            state.SkipWithError("the store did not open whole");
    }
}
BENCHMARK(BM_OpenSavedWheelsTabFullStore)->Unit(benchmark::kMillisecond);

// Switching the list to one pick size on the open store.
void BM_SelectPickFullStore(benchmark::State &state)
{
    QTemporaryDir dir;
    tSavedWheels store(FullStore(dir));
    tSavedWheelListModel model;
    model.SetStore(&store);
    int pick = 3;
    for (auto _ : state) {
        model.SetPick(pick);
        pick = pick == 10 ? 3 : pick + 1;
        benchmark::DoNotOptimize(model.data(model.index(0, 6), Qt::DisplayRole));
    }
}
BENCHMARK(BM_SelectPickFullStore)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
