// tessaro saved: the windows' saved-wheels store, opened under its lock like the windows open it.

#include "cli.h"

#include "base/davutils.h"
#include "base/safefile.h"
#include "core/abbrevwheel.h"
#include "core/savedwheels.h"

#include <QBuffer>
#include <QDateTime>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace cli {
namespace {

const char kSavedHelp[] = R"(Usage: tessaro saved list [--json] [--store FILE]
       tessaro saved export ID FILE.bsw [--store FILE]
       tessaro saved import FILE.bsw [--reference TEXT] [--store FILE]

The saved wheels store the windows use (the settings file's name with ".sw"; --store names
another). The store is locked while a command uses it: when the program or another command
holds it, the command says so and fails at once. ID is the number "saved list" shows.
)";

QString SavedTimeText(double day)
{
    if (day <= 0)
        return QString();
    const QDateTime t(DayToDate(0).addDays(int64_t(std::floor(day))),
                      QTime(0, 0).addMSecs(int(std::lround((day - std::floor(day)) * 86400000.0)) % 86400000));
    return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// "Guarantee verified: 3 if 4" for an abbreviated wheel, else empty.
QString GuaranteeText(const tFilteredWheel &wheel)
{
    const std::optional<tGuarantee> guarantee = ReadGuarantee(wheel);
    return guarantee ? guarantee->VerifiedText() : QString();
}

} // namespace

int RunSaved(const QStringList &args)
{
    const tArgs a(args, {QStringLiteral("--store"), QStringLiteral("--reference")}, {QStringLiteral("--json")});
    if (a.Help()) {
        std::fputs(kSavedHelp, stdout);
        return kOk;
    }
    const QStringList &p = a.Positional();
    const QString what = p.isEmpty() ? QString() : p[0];
    const QString path = StorePath(a.Value(QStringLiteral("--store")));
    if (what == QLatin1String("list")) {
        a.ExpectPositional(1, 1, QStringLiteral("tessaro saved list [--json]"));
        auto store = OpenSavedWheels(path, true);
        // Every wheel is read back and held to its rules before anything is shown, so a
        // damaged entry is reported (and the store left as it is) instead of half a list.
        std::vector<tFilteredWheel> wheels;
        for (int i = 0; i < store->Count(); ++i)
            wheels.push_back(LoadSavedWheel(*store, QString::number(i + 1)));
        tOut out;
        const bool json = a.Has(QStringLiteral("--json"));
        if (json)
            out.Put("{\"store\":" + JsonString(path) + ",\"wheels\":[");
        else
            out.Line(QStringLiteral("%1  %2  %3  %4  %5  %6")
                         .arg(QStringLiteral("ID"), 4)
                         .arg(QStringLiteral("Pick"), 4)
                         .arg(QStringLiteral("Power"), 5)
                         .arg(QStringLiteral("Tickets"), 10)
                         .arg(QStringLiteral("Saved"), -19)
                         .arg(QStringLiteral("Numbers / Guarantee / Reference")));
        for (int i = 0; i < store->Count(); ++i) {
            const tFilteredWheel &wheel = wheels[size_t(i)];
            const uint8_t *list = wheel.Numbers().data() + 1;
            const int power = wheel.PowerCount();
            const QString guarantee = GuaranteeText(wheel);
            const QString reference = store->EntryReference(i);
            if (json) {
                out.Put(std::string(i ? "," : "") + "\n{\"id\":" + Num(i + 1) + ",\"pick\":" + Num(wheel.Pick())
                        + ",\"numbers\":" + JsonNumbers(list + power, size_t(wheel.NumberCount() - power))
                        + ",\"power\":" + JsonNumbers(list, size_t(power)) + ",\"tickets\":"
                        + Num(wheel.CombinationCount()) + ",\"filtered\":" + (wheel.IsFiltered() ? "true" : "false")
                        + (guarantee.isEmpty() ? std::string() : ",\"guarantee\":" + JsonString(guarantee))
                        + ",\"saved\":" + JsonString(SavedTimeText(store->EntrySavedTime(i)))
                        + ",\"reference\":" + JsonString(reference) + "}");
            } else {
                QString text = WheelNumbersText(wheel);
                for (const QString &more : {guarantee, reference})
                    if (!more.isEmpty())
                        text += QStringLiteral("  ") + more;
                out.Line(QStringLiteral("%1  %2  %3  %4  %5  %6")
                             .arg(i + 1, 4)
                             .arg(wheel.Pick(), 4)
                             .arg(power, 5)
                             .arg(wheel.CombinationCount(), 10)
                             .arg(SavedTimeText(store->EntrySavedTime(i)), -19)
                             .arg(text));
            }
        }
        if (json)
            out.Put(std::string_view("\n]}\n"));
        out.Finish();
        return kOk;
    }
    if (what == QLatin1String("export")) {
        a.ExpectPositional(3, 3, QStringLiteral("tessaro saved export ID FILE.bsw"));
        auto store = OpenSavedWheels(path, true);
        const tFilteredWheel wheel = LoadSavedWheel(*store, p[1]);
        WriteBinaryWheel(wheel, wheel.SavedTime(), p[2]);
        return kOk;
    }
    if (what == QLatin1String("import")) {
        a.ExpectPositional(2, 2, QStringLiteral("tessaro saved import FILE.bsw [--reference TEXT]"));
        tFilteredWheel wheel = ReadBswFile(p[1]);
        auto store = OpenSavedWheels(path);
        wheel.SetSavedId(0);
        if (const auto reference = a.Value(QStringLiteral("--reference"))) {
            // The store keeps 50 bytes: 50 characters of Latin-1, fewer of other scripts (UTF-8).
            const bool latin1 =
                std::all_of(reference->begin(), reference->end(), [](QChar c) { return c.unicode() <= 0xFF; });
            if (reference->toUcs4().size() > tSavedWheels::kMaxReference
                || (!latin1 && reference->toUtf8().size() > tSavedWheels::kMaxReference))
                Usage(QStringLiteral("--reference holds at most %1 characters (%1 bytes of UTF-8 outside Latin-1)")
                          .arg(tSavedWheels::kMaxReference));
            wheel.SetReference(*reference);
        }
        if (!store->HasRoomFor(wheel))
            Fail(kFailed, QStringLiteral("there is no room for the wheel in %1").arg(path));
        const tResult<void> added = [&]() -> tResult<void> {
            try {
                return store->Add(wheel);
            } catch (const std::out_of_range &) {
                Fail(kFailed, QStringLiteral("the wheel does not fit the saved wheels store"));
            }
        }();
        if (!added) {
            // The store says why (a full disk, a refused wheel): one line with its reason.
            const QString why = added.ErrorText().simplified();
            Fail(kFailed, QStringLiteral("the wheel could not be saved in %1%2")
                              .arg(path, why.isEmpty() ? QString() : QStringLiteral(": ") + why));
        }
        // What the store has to say besides (a compaction short of memory) is one line each.
        for (const ::tError &notice : store->TakeNotices())
            std::fprintf(stderr, "tessaro: %s\n", qUtf8Printable(notice.Text().simplified()));
        tOut out;
        out.Line(QString::number(wheel.SavedId()));
        out.Finish();
        return kOk;
    }
    Usage(what.isEmpty() ? QStringLiteral("saved needs list, export or import (see --help)")
                         : QStringLiteral("saved has no command \"%1\" (see --help)").arg(what));
}

} // namespace cli
