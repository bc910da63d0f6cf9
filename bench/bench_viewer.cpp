// The viewer's model work for one screen anywhere in the largest wheel, and counting the printed
// report's pages for 13,983,816 lines.
#include "core/filteredwheel.h"
#include "output/printengine.h"
#include "ui/wheellistmodel.h"
#include "output/wheelreport.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

tWheelDef Def(int pick, int n)
{
    tWheelDef def;
    def.Pick = pick;
    def.NumberCount = n;
    def.RangeTop = 99;
    def.Numbers[0] = uint8_t(n);
    for (int j = 1; j <= n; ++j)
        def.Numbers[size_t(j)] = uint8_t(j);
    return def;
}

// A screen of 40 rows at positions spread over the 1,120,529,256 lines of pick 6 of 99: the seek,
// the steps and the three texts of every row, as a paint needs them.
void BM_ViewerScreen(benchmark::State &state)
{
    tFilteredWheel wheel(Def(6, 99));
    tWheelListModel model(wheel);
    model.Scroll().SetVisibleRows(40);
    std::vector<tWheelRow> rows;
    const int64_t max = model.Scroll().Maximum();
    int64_t p = 0;
    for (auto _ : state) {
        model.Scroll().SetPosition(p);
        model.ScreenRows(rows);
        int64_t chars = 0;
        for (const tWheelRow &row : rows)
            chars += tWheelListModel::LineText(row.Line).size() + tWheelListModel::CombinationText(row).size()
                     + tWheelListModel::SumText(row).size();
        benchmark::DoNotOptimize(chars);
        p = (p + 104729 * 9973 + 17) % (max + 1);
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_ViewerScreen)->Unit(benchmark::kMicrosecond);

// Page count for the 13,983,816 lines of pick 6 of 49 on the PDF printer: one measurement, then
// arithmetic.
void BM_CountReportPages649(benchmark::State &state)
{
    tPrintSettings settings = DefaultPrintSettings();
    settings.PrinterID = kPdfPrinterName;
    tPrintJobSpec spec;
    tFilteredWheel wheel(Def(6, 49));
    int pages = 0;
    for (auto _ : state) {
        pages = CountWheelReportPages(settings, spec, wheel);
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_CountReportPages649)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv); // fonts for measuring the report
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
