// tessaro saved: the windows' saved-wheels store, opened under its lock like the windows open it.

#include "cli.h"

#include "base/safefile.h"
#include "core/savedwheels.h"

#include <QBuffer>
#include <QDateTime>
#include <cmath>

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
    const QDateTime t(QDate(1899, 12, 30).addDays(int64_t(std::floor(day))),
                      QTime(0, 0).addMSecs(int(std::lround((day - std::floor(day)) * 86400000.0)) % 86400000));
    return t.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QString EntryNumbers(tSavedWheels &store, int i)
{
    const tWheelDef def = store.EntryDef(i);
    QStringList parts;
    for (int j = 1; j <= def.Numbers[0]; ++j)
        parts << QStringLiteral("%1").arg(def.Numbers[size_t(j)], 2, 10, QLatin1Char('0'));
    return parts.join(u'-');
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
        auto store = OpenSavedWheels(path);
        tOut out;
        const bool json = a.Has(QStringLiteral("--json"));
        if (json)
            out.Put("{\"store\":" + JsonString(path) + ",\"wheels\":[");
        else
            out.Line(QStringLiteral("%1  %2  %3  %4  %5  %6").arg(QStringLiteral("ID"), 4).arg(QStringLiteral("Pick"), 4)
                         .arg(QStringLiteral("Power"), 5).arg(QStringLiteral("Tickets"), 10).arg(QStringLiteral("Saved"), -19)
                         .arg(QStringLiteral("Numbers / Reference")));
        for (int i = 0; i < store->Count(); ++i) {
            const tWheelDef def = store->EntryDef(i);
            const uint8_t *list = def.Numbers.data() + 1;
            if (json) {
                out.Put(std::string(i ? "," : "") + "\n{\"id\":" + Num(i + 1) + ",\"pick\":" + Num(store->EntryPick(i)) +
                        ",\"numbers\":" + JsonNumbers(list + def.PowerCount, size_t(def.NumberCount - def.PowerCount)) +
                        ",\"power\":" + JsonNumbers(list, size_t(def.PowerCount)) + ",\"tickets\":" + Num(store->EntryCount(i)) +
                        ",\"filtered\":" + (store->EntryIsFiltered(i) ? "true" : "false") +
                        ",\"saved\":" + JsonString(SavedTimeText(store->EntrySavedTime(i))) +
                        ",\"reference\":" + JsonString(store->EntryReference(i)) + "}");
            } else {
                out.Line(QStringLiteral("%1  %2  %3  %4  %5  %6%7%8")
                             .arg(i + 1, 4)
                             .arg(store->EntryPick(i), 4)
                             .arg(store->EntryPower(i), 5)
                             .arg(store->EntryCount(i), 10)
                             .arg(SavedTimeText(store->EntrySavedTime(i)), -19)
                             .arg(EntryNumbers(*store, i))
                             .arg(store->EntryReference(i).isEmpty() ? QString() : QStringLiteral("  "))
                             .arg(store->EntryReference(i)));
            }
        }
        if (json)
            out.Put(std::string_view("\n]}\n"));
        out.Finish();
        return kOk;
    }
    if (what == QLatin1String("export")) {
        a.ExpectPositional(3, 3, QStringLiteral("tessaro saved export ID FILE.bsw"));
        auto store = OpenSavedWheels(path);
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
            if (reference->size() > tSavedWheels::kMaxReference)
                Usage(QStringLiteral("--reference holds at most %1 characters").arg(tSavedWheels::kMaxReference));
            wheel.SetReference(*reference);
        }
        if (!store->HasRoomFor(wheel))
            Fail(kFailed, QStringLiteral("there is no room for the wheel in %1").arg(path));
        bool added = false;
        try {
            added = store->Add(wheel);
        } catch (const std::out_of_range &) {
            Fail(kFailed, QStringLiteral("the wheel does not fit the saved wheels store"));
        }
        if (!added)
            Fail(kFailed, QStringLiteral("the wheel could not be saved in %1").arg(path));
        tOut out;
        out.Line(QString::number(wheel.SavedId()));
        out.Finish();
        return kOk;
    }
    Usage(what.isEmpty() ? QStringLiteral("saved needs list, export or import (see --help)")
                         : QStringLiteral("saved has no command \"%1\" (see --help)").arg(what));
}

} // namespace cli
