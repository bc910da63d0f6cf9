#include "base/config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <cerrno>
#include <fcntl.h>
#include <limits>
#include <sys/file.h>
#include <unistd.h>

namespace {

// A settings file is a few kilobytes; anything far beyond that is not one and is not read.
constexpr qint64 MaxSettingsFileSize = 16 * 1024 * 1024;

// Trims as the Windows INI reader does: every character up to and including the blank.
QStringView TrimControl(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin].unicode() <= 0x20)
        ++begin;
    while (end > begin && text[end - 1].unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

// What a stored name or value will read back as: no line breaks, trimmed.
QString Storable(QStringView text)
{
    QString result = text.toString();
    for (QChar &c : result)
        if (c == u'\r' || c == u'\n')
            c = u' ';
    return TrimControl(result).toString();
}

bool SameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString DecodeSettingsText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes.data(), bytes.size());
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// Parses an integer the way the settings reads accept it; false when the text is not one or
// does not fit.
bool ParseSettingInteger(QStringView text, int64_t minimum, int64_t maximum, int64_t &out)
{
    QStringView t = TrimControl(text);
    if (t.isEmpty())
        return false;
    bool negative = false;
    if (t[0] == u'-' || t[0] == u'+') {
        negative = t[0] == u'-';
        t = t.mid(1);
    }
    int base = 10;
    if (t.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        t = t.mid(2);
    } else if (t.startsWith(u'$')) {
        base = 16;
        t = t.mid(1);
    }
    if (t.isEmpty())
        return false;
    // Magnitude up to 2^63 so that the most negative 64-bit value still reads.
    const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + 1;
    uint64_t magnitude = 0;
    for (QChar c : t) {
        const int digit = c.isDigit() && c.unicode() < 128 ? c.unicode() - '0'
                          : (base == 16 && c.unicode() >= 'a' && c.unicode() <= 'f') ? c.unicode() - 'a' + 10
                          : (base == 16 && c.unicode() >= 'A' && c.unicode() <= 'F') ? c.unicode() - 'A' + 10
                                                                                      : -1;
        if (digit < 0)
            return false;
        if (magnitude > (limit - uint64_t(digit)) / uint64_t(base))
            return false;
        magnitude = magnitude * uint64_t(base) + uint64_t(digit);
    }
    int64_t value;
    if (negative) {
        value = magnitude == limit ? std::numeric_limits<int64_t>::min() : -int64_t(magnitude);
    } else {
        if (magnitude == limit)
            return false;
        value = int64_t(magnitude);
    }
    if (value < minimum || value > maximum)
        return false;
    out = value;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// tIniContents
// ---------------------------------------------------------------------------------------------

tIniContents tIniContents::Parse(QByteArrayView bytes)
{
    tIniContents contents;
    const QString text = DecodeSettingsText(bytes);
    Section *current = nullptr;
    qsizetype pos = 0;
    const qsizetype size = text.size();
    while (pos < size) {
        qsizetype end = pos;
        while (end < size && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const QStringView line = TrimControl(QStringView(text).mid(pos, end - pos));
        // CR LF, LF and a lone CR all end a line.
        pos = end;
        if (pos < size && text[pos] == u'\r')
            ++pos;
        if (pos < size && text[pos] == u'\n')
            ++pos;

        if (line.isEmpty() || line[0] == u';')
            continue;
        if (line[0] == u'[' && line.back() == u']') {
            const QStringView name = TrimControl(line.mid(1, line.size() - 2));
            const int index = contents.FindSection(name);
            if (index >= 0) {
                current = &contents.fSections[size_t(index)];
            } else {
                contents.fSections.push_back(Section{name.toString(), {}});
                current = &contents.fSections.back();
            }
            continue;
        }
        if (!current)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        if (equals < 0) {
            current->lines.push_back(Line{line.toString(), QString(), false});
            continue;
        }
        const QStringView key = TrimControl(line.first(equals));
        if (FindKey(*current, key) >= 0)
            continue;
        current->lines.push_back(Line{key.toString(), TrimControl(line.mid(equals + 1)).toString(), true});
    }
    return contents;
}

QByteArray tIniContents::ToBytes() const
{
    QString text;
    for (const Section &section : fSections) {
        text += u'[';
        text += section.name;
        text += u"]\r\n";
        for (const Line &line : section.lines) {
            text += line.key;
            if (line.pair) {
                text += u'=';
                text += line.value;
            }
            text += u"\r\n";
        }
        text += u"\r\n";
    }
    return text.toUtf8();
}

int tIniContents::FindSection(QStringView name) const
{
    for (size_t i = 0; i < fSections.size(); ++i)
        if (SameName(fSections[i].name, name))
            return int(i);
    return -1;
}

int tIniContents::FindKey(const Section &section, QStringView key)
{
    for (size_t i = 0; i < section.lines.size(); ++i)
        if (section.lines[i].pair && SameName(section.lines[i].key, key))
            return int(i);
    return -1;
}

bool tIniContents::HasSection(QStringView section) const
{
    return FindSection(TrimControl(section)) >= 0;
}

const QString *tIniContents::Value(QStringView section, QStringView key) const
{
    const int s = FindSection(TrimControl(section));
    if (s < 0)
        return nullptr;
    const Section &found = fSections[size_t(s)];
    const int k = FindKey(found, TrimControl(key));
    return k < 0 ? nullptr : &found.lines[size_t(k)].value;
}

void tIniContents::SetValue(QStringView section, QStringView key, QStringView value)
{
    const QString sectionName = Storable(section);
    const QString keyName = Storable(key);
    int s = FindSection(sectionName);
    if (s < 0) {
        fSections.push_back(Section{sectionName, {}});
        s = int(fSections.size() - 1);
    }
    Section &target = fSections[size_t(s)];
    const int k = FindKey(target, keyName);
    if (k >= 0)
        target.lines[size_t(k)].value = Storable(value);
    else
        target.lines.push_back(Line{keyName, Storable(value), true});
}

bool tIniContents::DeleteKey(QStringView section, QStringView key)
{
    const int s = FindSection(TrimControl(section));
    if (s < 0)
        return false;
    Section &target = fSections[size_t(s)];
    const int k = FindKey(target, TrimControl(key));
    if (k < 0)
        return false;
    target.lines.erase(target.lines.begin() + k);
    return true;
}

bool tIniContents::EraseSection(QStringView section)
{
    const int s = FindSection(TrimControl(section));
    if (s < 0)
        return false;
    fSections.erase(fSections.begin() + s);
    return true;
}

void tIniContents::DropEmptySections()
{
    // A kept line is never empty: pairs hold at least "=", other lines are non-blank.
    for (size_t i = fSections.size(); i-- > 0;)
        if (fSections[i].lines.empty())
            fSections.erase(fSections.begin() + qsizetype(i));
}

QStringList tIniContents::Sections() const
{
    QStringList names;
    names.reserve(qsizetype(fSections.size()));
    for (const Section &section : fSections)
        names << section.name;
    return names;
}

QStringList tIniContents::Keys(QStringView section) const
{
    QStringList keys;
    const int s = FindSection(TrimControl(section));
    if (s < 0)
        return keys;
    for (const Line &line : fSections[size_t(s)].lines)
        if (line.pair)
            keys << line.key;
    return keys;
}

// ---------------------------------------------------------------------------------------------
// Window placement texts
// ---------------------------------------------------------------------------------------------

std::vector<int> WindowPlacementNumbers(QStringView text)
{
    std::vector<int> numbers(5, 0);
    qsizetype pos = 0;
    for (int i = 0; i < 5 && pos < text.size(); ++i) {
        bool negative = false;
        if (text[pos] == u'-') {
            negative = true;
            ++pos;
        }
        int64_t value = 0;
        while (pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
            value = std::min<int64_t>(value * 10 + (text[pos].unicode() - '0'), std::numeric_limits<int>::max());
            ++pos;
        }
        numbers[size_t(i)] = int(negative ? -value : value);
        if (pos < text.size())
            ++pos; // the separator: any one character
    }
    return numbers;
}

tWindowPlacement WindowPlacementFromText(QStringView text)
{
    const std::vector<int> n = WindowPlacementNumbers(text);
    tWindowPlacement placement;
    placement.left = n[0] < 0 ? 0 : n[0];
    placement.top = n[1] < 0 ? 0 : n[1];
    placement.width = n[2] <= 200 ? 200 : n[2];
    placement.height = n[3] <= 480 ? 480 : n[3];
    placement.maximized = n[4] == 1;
    return placement;
}

QString WindowPlacementText(const tWindowPlacement &placement)
{
    return QString::asprintf("%d,%d,%d,%d,%d", placement.left, placement.top,
                             placement.width <= 200 ? 200 : placement.width,
                             placement.height <= 200 ? 200 : placement.height, 0);
}

// ---------------------------------------------------------------------------------------------
// tConfig
// ---------------------------------------------------------------------------------------------

tConfig::tConfig(const QString &filePath)
    : fFileName(filePath)
{
    const QFileInfo info(filePath);
    const QString folder = info.absolutePath();
    if (!QFileInfo::exists(folder))
        QDir().mkpath(folder); // failure shows later: nothing is saved into a missing folder

    if (!info.exists())
        return;
    QFile file(filePath);
    if (!info.isFile() || info.size() > MaxSettingsFileSize || !file.open(QIODevice::ReadOnly)) {
        fLoadFailed = true;
        return;
    }
    const QByteArray bytes = file.read(MaxSettingsFileSize + 1);
    if (bytes.size() > MaxSettingsFileSize || file.error() != QFileDevice::NoError) {
        fLoadFailed = true;
        return;
    }
    fContents = tIniContents::Parse(bytes);
}

tConfig::~tConfig()
{
    if (fModified)
        Save();
}

bool tConfig::OpenSection(const QString &name)
{
    fCurrentSection = name;
    return fContents.HasSection(name);
}

void tConfig::CheckSection() const
{
    if (fCurrentSection.isEmpty())
        throw EConfig("Current Section is not opened.");
}

bool tConfig::SectionExists(const QString &section) const
{
    return fContents.HasSection(section);
}

bool tConfig::ValueExists(const QString &section, const QString &key) const
{
    return fContents.Value(section, key) != nullptr;
}

QStringList tConfig::Sections() const
{
    return fContents.Sections();
}

QStringList tConfig::SectionKeys(const QString &section) const
{
    return fContents.Keys(section);
}

QString tConfig::ReadText(const QString &section, const QString &key, const QString &defaultValue) const
{
    const QString *value = fContents.Value(section, key);
    return value ? *value : defaultValue;
}

QString tConfig::ReadText(const QString &key, const QString &defaultValue) const
{
    return ReadText(fCurrentSection, key, defaultValue);
}

int32_t tConfig::ReadInteger(const QString &section, const QString &key, int32_t defaultValue) const
{
    const QString *text = fContents.Value(section, key);
    int64_t value = 0;
    if (!text || !ParseSettingInteger(*text, std::numeric_limits<int32_t>::min(),
                                      std::numeric_limits<int32_t>::max(), value))
        return defaultValue;
    return int32_t(value);
}

int32_t tConfig::ReadInteger(const QString &key, int32_t defaultValue) const
{
    return ReadInteger(fCurrentSection, key, defaultValue);
}

int64_t tConfig::ReadInt64(const QString &section, const QString &key, int64_t defaultValue) const
{
    const QString *text = fContents.Value(section, key);
    int64_t value = 0;
    if (!text || !ParseSettingInteger(*text, std::numeric_limits<int64_t>::min(),
                                      std::numeric_limits<int64_t>::max(), value))
        return defaultValue;
    return value;
}

int64_t tConfig::ReadInt64(const QString &key, int64_t defaultValue) const
{
    return ReadInt64(fCurrentSection, key, defaultValue);
}

bool tConfig::ReadBool(const QString &section, const QString &key, bool defaultValue) const
{
    const QString *text = fContents.Value(section, key);
    if (!text)
        return defaultValue;
    if (text->compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (text->compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    return ReadInt64(section, key, defaultValue ? 1 : 0) != 0;
}

bool tConfig::ReadBool(const QString &key, bool defaultValue) const
{
    return ReadBool(fCurrentSection, key, defaultValue);
}

void tConfig::WriteText(const QString &section, const QString &key, const QString &defaultValue,
                        const QString &value)
{
    fCurrentSection = section;
    CheckSection();
    if (value == defaultValue)
        fContents.DeleteKey(section, key);
    else
        fContents.SetValue(section, key, value);
    fModified = true;
}

void tConfig::WriteText(const QString &key, const QString &defaultValue, const QString &value)
{
    WriteText(QString(fCurrentSection), key, defaultValue, value);
}

void tConfig::WriteInteger(const QString &section, const QString &key, int32_t defaultValue, int32_t value)
{
    WriteInt64(section, key, defaultValue, value);
}

void tConfig::WriteInteger(const QString &key, int32_t defaultValue, int32_t value)
{
    WriteInt64(QString(fCurrentSection), key, defaultValue, value);
}

void tConfig::WriteInt64(const QString &section, const QString &key, int64_t defaultValue, int64_t value)
{
    fCurrentSection = section;
    CheckSection();
    if (value == defaultValue)
        fContents.DeleteKey(section, key);
    else
        fContents.SetValue(section, key, QString::number(value));
    fModified = true;
}

void tConfig::WriteInt64(const QString &key, int64_t defaultValue, int64_t value)
{
    WriteInt64(QString(fCurrentSection), key, defaultValue, value);
}

void tConfig::WriteBool(const QString &section, const QString &key, bool defaultValue, bool value)
{
    WriteInt64(section, key, defaultValue ? 1 : 0, value ? 1 : 0);
}

void tConfig::WriteBool(const QString &key, bool defaultValue, bool value)
{
    WriteInt64(QString(fCurrentSection), key, defaultValue ? 1 : 0, value ? 1 : 0);
}

void tConfig::DeleteKey(const QString &section, const QString &key)
{
    if (fContents.DeleteKey(section, key))
        fModified = true;
}

void tConfig::EraseSection(const QString &section)
{
    fContents.EraseSection(section);
    fModified = true;
}

bool tConfig::Flush()
{
    CheckSection();
    const bool saved = Save();
    fModified = false;
    return saved;
}

void tConfig::WritePlacement(const QString &section, const QString &key, const tWindowPlacement &placement)
{
    if (placement.maximized) {
        QString text = ReadText(section, key, QString());
        if (text.size() > 1)
            text.back() = u'1';
        WriteText(section, key, QString(), text);
        return;
    }
    WriteText(section, key, QString(), WindowPlacementText(placement));
}

bool tConfig::Save()
{
    if (fLoadFailed || fFileName.isEmpty())
        return false;

    // An existing file must be ours to replace: writable, and not held by another process.
    // The lock lives on the old file for the whole write; a sibling that saves the same way
    // therefore skips its save instead of interleaving with ours.
    int heldFd = -1;
    const QByteArray nativePath = QFile::encodeName(fFileName);
    if (QFileInfo::exists(fFileName)) {
        heldFd = ::open(nativePath.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (heldFd < 0 && errno == ELOOP) // a symbolic link: QSaveFile writes to its target
            heldFd = ::open(nativePath.constData(), O_RDWR | O_CLOEXEC);
        if (heldFd < 0)
            return false;
        if (::flock(heldFd, LOCK_EX | LOCK_NB) != 0) {
            ::close(heldFd);
            return false;
        }
    }

    fContents.DropEmptySections();

    bool written = false;
    if (QFileInfo(QFileInfo(fFileName).absolutePath()).isDir()) {
        QSaveFile out(fFileName);
        if (out.open(QIODevice::WriteOnly)) {
            const QByteArray bytes = fContents.ToBytes();
            written = out.write(bytes) == bytes.size() && out.commit();
            if (!written)
                out.cancelWriting();
        }
    }
    if (heldFd >= 0)
        ::close(heldFd); // releases the lock
    return written;
}
