/*
 * Records which (main, bonus) match categories are prizes, as one 32-bit mask per bonus count, and
 * converts that record to the engine's categories, to text and back, and to and from the settings
 * file. PrizesToText and PrizesFromText are the round trip used for storage. LoadPrizes reads the
 * pick size's key, falling back to the built-in defaults, then, per history, the history's key,
 * falling back to that result. SavePrizes hands WriteText the built-in defaults' text beside the
 * new text for each key it writes.
 */
#include "check/prizes.h"

#include "base/config.h"
#include "base/davutils_files.h"
#include "base/davutils_numbers.h"
#include "history/qvh.h"

#include <QStringList>
#include <algorithm>

bool tPrizeSettings::IsEmpty() const
{
    for (uint32_t set : PrizeSets)
        if (set != 0)
            return false;
    return true;
}

bool PrizeEnabled(const tPrizeSettings &settings, int32_t main, int32_t bonus)
{
    // Bonus counts outside 0 … 4 and main counts outside 0 … 31 read as no prize, so the shift
    // never reaches 32 bits.
    if (bonus < 0 || bonus >= tPrizeSettings::kBonusSets || main < 0 || main >= 32)
        return false;
    return ((settings.PrizeSets[size_t(bonus)] >> main) & 1u) != 0;
}

void SetPrizeEnabled(tPrizeSettings &settings, int32_t main, int32_t bonus, bool on)
{
    if (bonus < 0 || bonus >= tPrizeSettings::kBonusSets || main < 0 || main >= 32)
        return;
    const uint32_t bit = uint32_t(1) << main;
    if (on)
        settings.PrizeSets[size_t(bonus)] |= bit;
    else
        settings.PrizeSets[size_t(bonus)] &= ~bit;
}

tPrizeCategories PrizeCategories(const tPrizeSettings &settings)
{
    // The engine's categories copy the masks one to one, so both must hold the same number of
    // bonus groups.
    static_assert(tPrizeCategories::kBonusLimit == tPrizeSettings::kBonusSets);
    tPrizeCategories categories;
    for (size_t b = 0; b < settings.PrizeSets.size(); ++b)
        categories.MainSets[b] = settings.PrizeSets[b];
    return categories;
}

QString PrizesToText(const tPrizeSettings &settings)
{
    QString text = QString::number(settings.BonusToUse) + u' ';
    // A stored BonusToUse above 4 still writes only the groups there are.
    const int32_t last = std::min<int32_t>(settings.BonusToUse, tPrizeSettings::kBonusSets - 1);
    // Only groups 0 … BonusToUse are written, so with BonusToUse 0 bits set for bonus counts 1 and
    // up do not reach the text.
    for (int32_t b = 0; b <= last; ++b) {
        text += u'(';
        QStringList members;
        for (int32_t m = 0; m < 32; ++m)
            if (PrizeEnabled(settings, m, b))
                members << QString::number(m);
        text += members.join(u',');
        text += QStringLiteral(") ");
    }
    return text;
}

tPrizeSettings PrizesFromText(const QString &text)
{
    // One pass over the text with a position: a text of many groups costs its length, not its
    // length times its groups.
    const QStringView t(text);
    tPrizeSettings settings;
    const qsizetype firstOpen = t.indexOf(u'(');
    settings.BonusToUse = uint8_t(StrToIntLoose(firstOpen < 0 ? t : t.left(firstOpen)));
    // Without any "(" the position starts at the end, so no group is read and every mask stays 0.
    qsizetype pos = firstOpen < 0 ? t.size() : firstOpen + 1;
    int32_t group = 0;
    while (pos < t.size()) {
        const qsizetype close = t.indexOf(u')', pos);
        // A group without its ")" ends the parse; groups before it keep their bits.
        if (close < 0)
            break;
        const QStringView body = t.mid(pos, close - pos);
        // The next group starts after its "("; what stands between the groups is not read.
        const qsizetype open = t.indexOf(u'(', close + 1);
        pos = open < 0 ? t.size() : open + 1;
        // Groups past the fifth are still stepped over but set no bits.
        if (group < tPrizeSettings::kBonusSets) {
            for (const QStringView item : body.split(u',')) {
                const QStringView trimmed = item.trimmed();
                const int32_t value = StrToIntLoose(trimmed);
                // A written 0 counts; an item without digits reads 0 too and is dropped.
                const bool kept =
                    value != 0 || std::any_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.isDigit(); });
                // So "(3,,5)" sets bits 3 and 5, since the empty item has no digit; negative
                // values and values from 32 up are skipped.
                if (kept && value >= 0 && value < 32)
                    settings.PrizeSets[size_t(group)] |= uint32_t(1) << value;
            }
        }
        ++group;
    }
    return settings;
}

tPrizeSettings DefaultPrizes(int32_t pickSize, int32_t bonusIncluded)
{
    tPrizeSettings settings;
    settings.BonusToUse = uint8_t(std::clamp(bonusIncluded, 0, 255));
    const int32_t k = pickSize;
    // m is the fewest main matches that win, and each bonus match lowers the top by one. Pick 6
    // with one bonus: m = 3, b 0 gives 3 … 6, b 1 gives 3 … 5. Pick 4: m = 1, so only b 0 (1 … 4).
    // Pick 3 or less: m = 0, the loop never runs and no category is a prize.
    const int32_t m = k < 3 ? 0 : k - 3;
    for (int32_t b = 0; b <= bonusIncluded && b < m && b < tPrizeSettings::kBonusSets; ++b)
        for (int32_t j = m; j <= k - b; ++j)
            SetPrizeEnabled(settings, j, b);
    return settings;
}

bool tPrizeContext::HistoryLoaded() const
{
    return History != nullptr && History->IsOpen() && History->DrawingCount() > 0;
}

QString tPrizeContext::HistoryKey() const
{
    return HistoryLoaded() ? BaseNameLower(History->FileName()) : QString();
}

int32_t tPrizeContext::BonusIncluded() const
{
    // Unlike HistoryLoaded, an open history without drawings still gives its bonus count.
    return History != nullptr && History->IsOpen() ? History->BonusIncluded() : 0;
}

QString PrizePickKey(int32_t pickSize)
{
    return QStringLiteral("pick-%1").arg(pickSize);
}

tPrizeSettings DefaultPrizes(const tPrizeContext &context)
{
    return DefaultPrizes(context.PickSize, context.BonusIncluded());
}

tPrizeSettings LoadPrizes(const tPrizeContext &context, bool perHistory)
{
    const QString defaults = PrizesToText(DefaultPrizes(context));
    if (context.Config == nullptr)
        return PrizesFromText(defaults);
    tPrizeSettings settings =
        PrizesFromText(context.Config->ReadText(kPrizeSection, PrizePickKey(context.PickSize), defaults));
    const QString key = context.HistoryKey();
    // The history's key falls back to the pick-size result, so a history without its own entry
    // plays the pick size's settings.
    if (perHistory && !key.isEmpty())
        settings = PrizesFromText(context.Config->ReadText(kPrizeSection, key, PrizesToText(settings)));
    return settings;
}

void SavePrizes(const tPrizeContext &context, const tPrizeSettings &settings, bool perHistory, bool asPickDefault)
{
    if (context.Config == nullptr)
        return;
    const QString defaults = PrizesToText(DefaultPrizes(context));
    const QString text = PrizesToText(settings);
    const QString key = context.HistoryKey();
    // Without a loaded history the key is empty and nothing per history is written, even with
    // perHistory set.
    if (perHistory && !key.isEmpty())
        context.Config->WriteText(kPrizeSection, key, defaults, text);
    if (asPickDefault)
        context.Config->WriteText(kPrizeSection, PrizePickKey(context.PickSize), defaults, text);
}
