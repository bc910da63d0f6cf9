// The make-wheel cycle: picker and viewer alternate on one wheel until one of them ends it, and
// the history box is refreshed once at the end.

#include "core/filteredwheel.h"
#include "ui/runwheel.h"

#include <gtest/gtest.h>

namespace {

// Pick 3 from 4 numbers. HandsTheCurrentHistoryAndSettingsToThePicker compares the picker's wheel
// against this same definition.
tWheelDef Def()
{
    tWheelDef def;
    def.Pick = 3;
    def.NumberCount = 4;
    return def;
}

TEST(RunWheel, AlternatesPickerAndViewerOnTheSameWheel)
{
    struct Case {
        const char *name;
        std::vector<int> pickerAnswers;
        std::vector<int> viewerAnswers;
        bool withViewer;
        QString steps;
    };
    // Read from the cases: a picker answer of 0 ends the cycle, and 2 goes on to the viewer, or
    // ends when there is no viewer. A viewer answer of 1 returns to the picker, and 0 ends the
    // cycle.
    const Case cases[] = {
        {"cancelled at once", {0}, {}, true, "P"},
        {"viewed then done", {2}, {0}, true, "PV"},
        {"back to the picker twice", {2, 2, 0}, {1, 1}, true, "PVPVP"},
        {"no viewer yet", {2}, {}, false, "P"},
    };
    for (const Case &c : cases) {
        QString steps;
        size_t picks = 0, views = 0;
        int refreshed = 0;
        const tFilteredWheel *seen = nullptr;
        tWheelCycleContext context;
        context.Pick = [&](tFilteredWheel &wheel, const tPickContext &) {
            steps += u'P';
            // Every step works on the one wheel; the picker's numbers reach the viewer.
            if (seen) {
                EXPECT_EQ(seen, &wheel) << c.name;
            }
            seen = &wheel;
            // Each pick writes 4 + picks at index 4. The viewer runs after picks was incremented,
            // so it expects 4 + picks - 1. For the first pick that is 4, then 5.
            std::array<uint8_t, 100> list{4, 1, 2, 3, uint8_t(4 + picks)};
            wheel.SetNumbers(list);
            // at() throws if the cycle asks for more answers than the case lists.
            return c.pickerAnswers.at(picks++);
        };
        if (c.withViewer)
            context.View = [&](tFilteredWheel &wheel) {
                steps += u'V';
                EXPECT_EQ(seen, &wheel) << c.name;
                EXPECT_EQ(wheel.Numbers()[4], 4 + picks - 1) << c.name;
                return c.viewerAnswers.at(views++);
            };
        context.ShowHistory = [&] { ++refreshed; };
        RunWheel(Def(), context);
        EXPECT_EQ(steps, c.steps) << c.name;
        EXPECT_EQ(refreshed, 1) << c.name;
    }
}

TEST(RunWheel, HandsTheCurrentHistoryAndSettingsToThePicker)
{
    int asked = 0;
    tWheelCycleContext context;
    // Returns no history. The count shows it is asked exactly once per run.
    context.History = [&]() -> tQvh * {
        ++asked;
        return nullptr;
    };
    context.Pick = [&](tFilteredWheel &wheel, const tPickContext &pick) {
        EXPECT_EQ(wheel.Def(), Def());
        EXPECT_EQ(pick.History, nullptr);
        EXPECT_EQ(pick.Config, nullptr);
        return 0;
    };
    RunWheel(Def(), context);
    EXPECT_EQ(asked, 1);
}

} // namespace
