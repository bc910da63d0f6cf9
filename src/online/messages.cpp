#include "online/messages.h"

#include "base/config.h"
#include "base/davutils_files.h"
#include "base/davutils_numbers.h"
#include "base/davutils_text.h"
#include "base/runlog.h"
#include "base/settingspath.h"
#include "platform/davutils_shell.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kLogSection = QStringLiteral("messagelog");

QString EntryKey(const QString &entry)
{
    const qsizetype eq = entry.indexOf(u'=');
    return (eq < 0 ? entry : entry.left(eq)).trimmed();
}

} // namespace

const std::vector<tSuiteProgram> &SuitePrograms()
{
    // This program, the history updater and the suite's menu program.
    static const std::vector<tSuiteProgram> table = {
        {QStringLiteral("dodoruvo"), QStringLiteral("kvrx")},
        {QStringLiteral("dereriv"), QStringLiteral("drawfetch")},
        {QStringLiteral("vadaro"), QStringLiteral("menu")},
    };
    return table;
}

uint32_t AllSuitePrograms()
{
    return (uint32_t(1) << SuitePrograms().size()) - 1;
}

tInventoryPlaces DefaultInventoryPlaces(const QString &programPath)
{
    tInventoryPlaces places;
    places.ProgramPath = programPath;
    const QString folder = IncludeBackslash(QFileInfo(programPath).absolutePath());
    places.Folders << ParentFolder(folder) << folder;
    for (const QString &prefix : ProgramFilesFolders())
        places.Folders << IncludeBackslash(prefix) + QStringLiteral("bin/");
    places.Folders << CommonDocumentsFolder() + QStringLiteral("quorvex/mt/");
    places.DesktopFolder = SpecialFolderPath(QStandardPaths::DesktopLocation);
    return places;
}

uint32_t InstalledPrograms(const tInventoryPlaces &places)
{
    const auto &table = SuitePrograms();
    const QString running = QFileInfo(places.ProgramPath).fileName().toLower();
    QStringList launchTargets;
    if (!places.DesktopFolder.isEmpty()) {
        const QDir desktop(places.DesktopFolder);
        for (const QFileInfo &f :
             desktop.entryInfoList({QStringLiteral("*.desktop"), QStringLiteral("*.lnk"), QStringLiteral("*.pif")},
                                   QDir::Files | QDir::System))
            launchTargets << QFileInfo(ShortcutTarget(f.absoluteFilePath())).fileName().toLower();
    }
    uint32_t set = 0;
    for (size_t i = 0; i < table.size(); ++i) {
        const QString &exe = table[i].Executable;
        bool found = running == exe;
        for (qsizetype f = 0; !found && f < places.Folders.size(); ++f)
            found = !places.Folders[f].isEmpty() && QFileInfo(IncludeBackslash(places.Folders[f]) + exe).isFile();
        found = found || launchTargets.contains(exe);
        if (found)
            set |= uint32_t(1) << i;
    }
    return set;
}

uint32_t ProgramListSet(const QString &list)
{
    const QString text = list.trimmed().toLower();
    if (text == QStringLiteral("any"))
        return AllSuitePrograms();
    if (text.isEmpty() || text == QStringLiteral("none"))
        return 0;
    const auto &table = SuitePrograms();
    uint32_t set = 0;
    for (const QString &name : text.split(u' ', Qt::SkipEmptyParts))
        for (size_t i = 0; i < table.size(); ++i)
            if (table[i].Key == name)
                set |= uint32_t(1) << i;
    return set;
}

std::optional<tMessageEntry> ParseMessageEntry(const QString &entry)
{
    const qsizetype eq = entry.indexOf(u'=');
    if (eq < 0)
        return std::nullopt;
    tMessageEntry e;
    e.Name = entry.left(eq).trimmed();
    QStringList fields = entry.mid(eq + 1).split(u',');
    while (fields.size() < 6)
        fields << QString();
    e.Start = DateFromMDY(fields[0].trimmed());
    e.Days = StrToIntLoose(fields[1]);
    e.Title = fields[2].trimmed();
    e.RequireAll = fields[3].trimmed();
    e.RequireNone = fields[4].trimmed();
    // The rest of the entry is the last list.
    e.RequireOne = fields.mid(5).join(u',').trimmed();
    return e;
}

bool IsSafeMessageName(const QString &name)
{
    if (name.isEmpty() || name.size() > 64 || name.startsWith(u'.') || name.endsWith(u'.')
        || name.contains(QStringLiteral("..")))
        return false;
    for (const QChar c : name) {
        if (c == u'/' || c == u'\\' || c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Control
            || c.category() == QChar::Other_Format)
            return false;
    }
    return true;
}

QString IsMessageEligible(const QString &entry, int32_t today, uint32_t installed)
{
    const auto e = ParseMessageEntry(entry.toLower());
    if (!e || !IsSafeMessageName(e->Name))
        return {};
    const QString fileName = e->Name + QStringLiteral(".dat");
    if (e->Start <= 0 || today < e->Start || int64_t(today) > int64_t(e->Start) + e->Days)
        return {};
    LogFormat("AlertEligible: Inventory=%s", qUtf8Printable(BitsToNumberList(installed)));
    const uint32_t all = ProgramListSet(e->RequireAll);
    const uint32_t none = ProgramListSet(e->RequireNone);
    const uint32_t one = ProgramListSet(e->RequireOne);
    if (all != 0 && (all & installed) != all) {
        LogFormat("Missing one of RequireAll=%s", qUtf8Printable(BitsToNumberList(all)));
        return {};
    }
    if (none != 0 && (none & installed) != 0) {
        LogFormat("Has ReqireNone: %s", qUtf8Printable(BitsToNumberList(none)));
        return {};
    }
    if (one == 0 || (one & installed) != 0) {
        LogFormat("Result = %s", qUtf8Printable(fileName));
        return fileName;
    }
    LogFormat("Does not have ReqireOne: %s", qUtf8Printable(BitsToNumberList(one)));
    return {};
}

bool IsMessageHandled(const tConfig &ini, const QString &entry)
{
    const QString key = EntryKey(entry);
    const QString value = ini.ReadText(kLogSection, key, QString());
    bool handled = false;
    if (!value.isEmpty()) {
        const QStringList fields = value.split(u',');
        const auto e = ParseMessageEntry(entry);
        const int32_t day = StrToIntLoose(fields.value(0));
        const QString choice = fields.value(1).trimmed();
        handled = e && day >= e->Start && (choice.startsWith(u'0') || choice.startsWith(u'1'));
    }
    LogFormat("AlertHandled: <%s> %s", qUtf8Printable(key), handled ? "T" : "F");
    return handled;
}

void MarkMessageHandled(tConfig &ini, const QString &entry, int32_t today, bool dontOffer)
{
    const auto e = ParseMessageEntry(entry);
    if (!e)
        return;
    // The title is stored as written; a comma in it would only lengthen the last field.
    ini.WriteText(
        kLogSection, e->Name, QString(),
        QStringLiteral("%1,%2,%3").arg(today).arg(dontOffer ? QStringLiteral("0") : QStringLiteral("1"), e->Title));
}

QString MessagesFolder(const QString &programPath)
{
    QString folder;
    if (IsSuiteMenuPath(programPath)) {
        const qsizetype mt = programPath.toLower().indexOf(QStringLiteral("/mt/"));
        folder = mt < 0 ? IncludeBackslash(QFileInfo(programPath).absolutePath()) + QStringLiteral("mt/")
                        : programPath.left(mt + 4);
    } else {
        folder = CommonDocumentsFolder() + QStringLiteral("quorvex/");
    }
    return folder + QStringLiteral("alerts/");
}
