#include "ui/runwheel.h"

#include "core/filteredwheel.h"

void RunWheel(const tWheelDef &def, const tWheelCycleContext &context)
{
    tFilteredWheel wheel(def);
    int state = 1;
    while (state != 0) {
        if (state == 1) {
            tPickContext pick;
            pick.Config = context.Config;
            pick.History = context.History ? context.History() : nullptr;
            pick.Parent = context.Parent;
            state = context.Pick ? context.Pick(wheel, pick) : PickNumbers(wheel, pick);
            if (state == TPickNumbers::kResultMake && !context.View)
                state = 0;
        } else if (state == 2) {
            state = context.View(wheel);
        } else {
            state = 0;
        }
    }
    if (context.ShowHistory)
        context.ShowHistory();
}
