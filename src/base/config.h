#pragma once
// The program's INI settings store: a whole INI file held in memory with Windows INI semantics
// (case-insensitive sections and keys, key=value lines, values taken literally, CRLF on write),
// so sibling programs that share these files read what we write and the other way round.
//
// Every write names a default; a value equal to its default removes the key, so files hold only
// what differs from the defaults. Sections left without lines are dropped on save.
//
// Nothing here throws for missing, damaged, unreadable or locked files: a file that cannot be
// read gives an empty store (and is then never saved over, so its contents survive); a regular
// file that holds no settings at all, only bytes that are not text, is renamed aside and the
// store starts empty; a save that cannot happen simply does not happen, and says why. The one
// error raised is EConfig, for writing or flushing without a current section, which is a
// programming error.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <deque>
#include <memory>
#include <stdexcept>
#include <vector>


class EConfig : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The in-memory contents of one INI file. Reading follows the Windows in-memory INI file:
// lines are trimmed; blank lines, ";" comments and lines before the first section are dropped;
// "[name]" opens a section (a repeated header continues the earlier section); "key=value" is
// split at the first "=" with both sides trimmed; other lines are kept as they are. For a key
// given twice in a section the first one counts and the later ones are dropped.
//
// Names are compared as they always were (QString::compare, Qt::CaseInsensitive); a hash of the
// case-folded name only narrows the search, so loading, reading and writing take constant time
// per line whatever the size of the file. Deleted keys and erased sections stay behind as gaps
// until they make up half of their list, which is then closed up in one pass.
class tIniContents
{
public:
    // Text is taken as UTF-8 when it is valid UTF-8, else as Latin-1 (files from older tools).
    static tIniContents Parse(QByteArrayView bytes);
    // UTF-8, every line ended by CR LF, an empty line after each section.
    QByteArray ToBytes() const;

    bool HasSection(QStringView section) const;
    // nullptr when the section or key is missing.
    const QString *Value(QStringView section, QStringView key) const;
    // Creates the section at the end when missing; replaces the first line of the key.
    // Line breaks cannot live in an INI line, so CR and LF in any part become blanks; names and
    // values are trimmed as a reload would trim them.
    void SetValue(QStringView section, QStringView key, QStringView value);
    bool DeleteKey(QStringView section, QStringView key);
    bool EraseSection(QStringView section);
    // Erases every section that holds no line.
    void DropEmptySections();

    QStringList Sections() const;
    QStringList Keys(QStringView section) const;
    bool IsEmpty() const { return fSections.size() == size_t(fErasedSections); }

private:
    // Positions (of sections, or of lines in a section) by the hash of their folded name: open
    // addressing over a power-of-two table of 8-byte entries. The names stay where they are; the
    // caller says whether a position holds the name sought.
    class tNameIndex
    {
    public:
        tNameIndex() = default;
        tNameIndex(const tNameIndex &other);
        tNameIndex &operator=(const tNameIndex &other);
        tNameIndex(tNameIndex &&) noexcept = default;
        tNameIndex &operator=(tNameIndex &&) noexcept = default;

        bool IsEmpty() const { return !fTable; }
        void Clear() { fTable.reset(); }
        // The position carrying hash for which matches(position) holds; -1 when there is none.
        template <class Matches>
        qsizetype Find(uint32_t hash, const Matches &matches) const;
        void Insert(uint32_t hash, qsizetype position);
        void Remove(uint32_t hash, qsizetype position);

    private:
        struct Slot {
            uint32_t hash;
            int32_t position; // or Free, or Removed
        };
        static constexpr int32_t Free = -1;
        static constexpr int32_t Removed = -2;
        struct Table {
            std::vector<Slot> entries;
            size_t used = 0; // entries not Free
            size_t live = 0;
        };
        void Grow();

        // On the heap, so that the many small sections without a key index stay small.
        std::unique_ptr<Table> fTable;
    };

    struct Line {
        QString key; // the whole line when it is not a pair
        QString value;
        uint32_t hash = 0; // of the folded key
        bool pair = true;
        bool deleted = false;
    };
    struct Section {
        QString name;
        std::vector<Line> lines;
        tNameIndex keys;   // only for a section of more lines than a plain scan handles well
        uint32_t hash = 0; // of the folded name
        int32_t deletedLines = 0;
        bool erased = false;
    };

    // Adds the lines of the file; false when reading as UTF-8 and a line is not valid UTF-8.
    bool ParseLines(QByteArrayView bytes, bool utf8);
    // The names are taken as given (already trimmed); -1 when missing.
    qsizetype FindSection(QStringView name, uint32_t hash) const;
    static qsizetype FindKey(const Section &section, QStringView key, uint32_t hash);
    qsizetype AddSection(QString name, uint32_t hash);
    static void AddLine(Section &section, Line line);
    static void IndexLines(Section &section);
    void EraseSectionAt(qsizetype index);
    static void CloseUpLines(Section &section);
    void CloseUpSections();

    // A deque: a file of many sections grows without copying them all again and again.
    std::deque<Section> fSections;
    tNameIndex fSectionIndex;
    qsizetype fErasedSections = 0;
};

// A window's stored position and size: "left,top,width,height,maximised".
struct tWindowPlacement {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool maximized = false;

    bool operator==(const tWindowPlacement &) const = default;
};

// The five raw numbers of a placement text: each with its own optional "-", separated by any
// single non-digit character; missing numbers are 0 (values beyond 32 bits saturate).
std::vector<int> WindowPlacementNumbers(QStringView text);
// The restore rules: negative left or top become 0, a width of 200 or less becomes 200, a height
// of 480 or less becomes 480, maximised when the fifth number is 1.
tWindowPlacement WindowPlacementFromText(QStringView text);
// Format("%d,%d,%d,%d,%d") with a width or height of 200 or less written as 200.
QString WindowPlacementText(const tWindowPlacement &placement);

class tConfig
{
public:
    // Creates the file's folder (with missing parents) when it does not exist, then loads the
    // file; a missing file gives an empty store.
    explicit tConfig(const QString &filePath);
    // Saves first when modified.
    virtual ~tConfig();

    tConfig(const tConfig &) = delete;
    tConfig &operator=(const tConfig &) = delete;

    const QString &FileName() const { return fFileName; }
    // True when the file existed but could not be read (no permission, too large, not a
    // regular file): the store started empty and is never saved over that file.
    bool LoadFailed() const { return fLoadFailed; }
    // Why the last save did not write the file (the system's error text, or why the file is
    // not saved over); empty after a save that wrote it.
    const QString &LastSaveError() const { return fLastSaveError; }
    // Set when the file was a regular file that held no settings, only bytes that are not text
    // (NUL bytes and not one section): it was renamed to "<name>.damaged-<yyyyMMdd-hhmmss>"
    // beside it (the file a symbolic link points to), the store starts empty and is saved
    // normally. The text says so for the caller to log or show; empty otherwise.
    const QString &SetAsideNote() const { return fSetAsideNote; }

    // --- current section and state ---
    const QString &CurrentSection() const { return fCurrentSection; }
    // CurrentSection := name; true when the section exists.
    bool OpenSection(const QString &name);
    // Raises EConfig "Current Section is not opened." when CurrentSection is empty.
    void CheckSection() const;
    bool Modified() const { return fModified; }
    void SetModified(bool modified) { fModified = modified; }

    // --- reads (the two-argument forms read from CurrentSection) ---
    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &key) const;
    QStringList Sections() const;
    QStringList SectionKeys(const QString &section) const;

    QString ReadText(const QString &section, const QString &key, const QString &defaultValue) const;
    QString ReadText(const QString &key, const QString &defaultValue) const;
    // Decimal (optional sign) or hexadecimal with "0x" or "$"; anything else, an empty value or
    // a value outside the type's range gives the default.
    int32_t ReadInteger(const QString &section, const QString &key, int32_t defaultValue) const;
    int32_t ReadInteger(const QString &key, int32_t defaultValue) const;
    int64_t ReadInt64(const QString &section, const QString &key, int64_t defaultValue) const;
    int64_t ReadInt64(const QString &key, int64_t defaultValue) const;
    // An integer value: not 0 is true; also the words "true" and "false".
    bool ReadBool(const QString &section, const QString &key, bool defaultValue) const;
    bool ReadBool(const QString &key, bool defaultValue) const;

    // --- writes: CurrentSection := section, CheckSection, value = default → key deleted,
    //     else written; Modified := true. The forms without a section use CurrentSection. ---
    void WriteText(const QString &section, const QString &key, const QString &defaultValue, const QString &value);
    void WriteText(const QString &key, const QString &defaultValue, const QString &value);
    void WriteInteger(const QString &section, const QString &key, int32_t defaultValue, int32_t value);
    void WriteInteger(const QString &key, int32_t defaultValue, int32_t value);
    void WriteInt64(const QString &section, const QString &key, int64_t defaultValue, int64_t value);
    void WriteInt64(const QString &key, int64_t defaultValue, int64_t value);
    void WriteBool(const QString &section, const QString &key, bool defaultValue, bool value);
    void WriteBool(const QString &key, bool defaultValue, bool value);
    void DeleteKey(const QString &section, const QString &key);
    void EraseSection(const QString &section);

    // CheckSection, then saves the file (see Save); Modified := false. Returns whether the file
    // was written.
    bool Flush();

    // --- window placement (ReadWindow and WriteWindow in ui/davutils_ui.h apply it to windows) ---
    // Stores a placement. A maximised window keeps the last normal placement and only the last
    // character of the stored text becomes "1".
    void WritePlacement(const QString &section, const QString &key, const tWindowPlacement &placement);

    // The whole contents, for tools and tests.
    const tIniContents &Contents() const { return fContents; }

protected:
    // The save used by Flush and the destructor:
    // 1. an existing file that cannot be opened for writing, or that another process holds
    //    (an exclusive advisory lock, flock(2), taken by anyone else), is not saved;
    // 2. sections without lines are erased;
    // 3. when the file's folder exists the contents are written whole (WriteWholeFile: every
    //    write checked, synced, renamed into place, a symbolic link kept); otherwise nothing is
    //    written. On any failure the old file stays as it was and LastSaveError tells why.
    virtual bool Save();

private:
    void SetAside(const QByteArray &bytes);

    QString fFileName;
    QString fCurrentSection;
    tIniContents fContents;
    bool fModified = false;
    bool fLoadFailed = false;
    QString fLoadError;
    QString fLastSaveError;
    QString fSetAsideNote;
};
