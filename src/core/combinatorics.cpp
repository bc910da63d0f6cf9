#include "core/combinatorics.h"

#include <QCoreApplication>
#include <QLocale>
#include <algorithm>
#include <stdexcept>
#include <utility>

namespace {

struct CountTable {
    int64_t cell[kMaxTableN + 1][kMaxTableK + 1]{};

    CountTable()
    {
        for (int n = 0; n <= kMaxTableN; ++n) {
            cell[n][0] = 1;
            if (n <= kMaxTableK)
                cell[n][n] = 1;
            for (int k = 1; k <= std::min(n - 1, kMaxTableK); ++k) {
                int64_t sum;
                if (__builtin_add_overflow(cell[n - 1][k - 1], cell[n - 1][k], &sum))
                    throw std::overflow_error("combination count overflows 64 bits");
                cell[n][k] = sum;
            }
        }
    }
};

const CountTable &Table()
{
    static const CountTable table; // built on first use
    return table;
}

int64_t Checked(int64_t a, int64_t b, bool multiply)
{
    int64_t r;
    bool overflow = multiply ? __builtin_mul_overflow(a, b, &r) : __builtin_add_overflow(a, b, &r);
    if (overflow)
        throw std::overflow_error("combination arithmetic overflows 64 bits");
    return r;
}

// A factor of MatchingCombinations: 0 where the lower argument is impossible.
int64_t FactorOrZero(int32_t n, int32_t k)
{
    if (k < 0 || n < 0 || k > n)
        return 0;
    if (n > kMaxTableN || k > kMaxTableK)
        throw std::out_of_range("count outside the table");
    return Binomial(n, k);
}

} // namespace

namespace {

template <typename T>
T CommonDivisor(T a, T b)
{
    while (b != 0)
        a = std::exchange(b, a % b);
    return a;
}

// C(n, k) in T, or empty when it does not fit. Steps through C(n − k + i, i) for i = 1 … k
// (k ≤ n − k), which grow with i, so the first step that does not fit means the count does not.
template <typename T>
std::optional<T> ExactBinomial(int64_t n, int64_t k)
{
    if (n < 0 || k < 0 || k > n)
        return T(0);
    k = std::min(k, n - k);
    T c = 1;
    for (int64_t i = 1; i <= k; ++i) {
        // c · (n − k + i) / i with no product wider than the result: i / gcd(c, i) divides
        // n − k + i, since i divides c · (n − k + i).
        const T g = CommonDivisor(c, T(i));
        if (__builtin_mul_overflow(c / g, T(n - k + i) / (T(i) / g), &c))
            return std::nullopt;
    }
    return c;
}

} // namespace

std::optional<int64_t> CheckedBinomial(int64_t n, int64_t k)
{
    if (n >= 0 && n <= kMaxTableN && k >= 0 && k <= kMaxTableK)
        return k > n ? 0 : Table().cell[n][k];
    return ExactBinomial<int64_t>(n, k);
}

int64_t Binomial(int64_t n, int64_t k)
{
    if (n >= 0 && n <= kMaxTableN && k >= 0 && k <= kMaxTableK)
        return k > n ? 0 : Table().cell[n][k];
    if (const std::optional<int64_t> c = ExactBinomial<int64_t>(n, k))
        return *c;
    throw std::overflow_error("combination count overflows 64 bits");
}

unsigned __int128 Binomial128(int64_t n, int64_t k)
{
    if (const std::optional<unsigned __int128> c = ExactBinomial<unsigned __int128>(n, k))
        return *c;
    throw std::overflow_error("combination count overflows 128 bits");
}

int64_t FullWheelCount(const tWheelDef &def)
{
    return Binomial(def.NumberCount - def.PowerCount, def.Pick - def.PowerCount);
}

void UnrankCombination(int32_t n, int32_t k, int64_t rank, tPositions &positions)
{
    if (k < 2 || k > kMaxTableK || n < k || n > kMaxTableN)
        throw std::out_of_range("UnrankCombination: pick size or number count out of range");
    if (rank < 1 || rank > Binomial(n, k))
        throw std::out_of_range("UnrankCombination: rank out of range");
    positions.fill(0);
    int64_t acc = 0;
    for (int32_t i = 1; i <= k - 1; ++i) {
        int32_t v = i == 1 ? 0 : positions[i - 2];
        int64_t last;
        do {
            ++v;
            last = Binomial(n - v, k - i);
            acc += last;
        } while (acc < rank);
        acc -= last;
        positions[i - 1] = static_cast<uint8_t>(v);
    }
    positions[k - 1] = static_cast<uint8_t>(rank + positions[k - 2] - acc);
}

QString WheelCode(int32_t pick, int32_t numbers, int32_t power)
{
    if (numbers < 0 || numbers > 99 || power < 0 || power > 9)
        throw std::out_of_range("WheelCode: numbers or power count out of range");
    QString code = QString::number(pick);
    code += pick < 10 ? QChar('0' + pick) : QChar('A');
    code += QChar('0');
    code += QChar('0' + numbers / 10);
    code += QChar('0' + numbers % 10);
    if (power > 0) {
        code += QChar('-');
        code += QChar('0' + power);
    }
    return code;
}

QString BigNumberText(int64_t value)
{
    static const char *const words[] = {"",
                                        QT_TRANSLATE_NOOP("Wheels", "Thousand"),
                                        QT_TRANSLATE_NOOP("Wheels", "Million"),
                                        QT_TRANSLATE_NOOP("Wheels", "Billion"),
                                        QT_TRANSLATE_NOOP("Wheels", "Trillion"),
                                        QT_TRANSLATE_NOOP("Wheels", "Quadrillion"),
                                        QT_TRANSLATE_NOOP("Wheels", "Quintillion"),
                                        QT_TRANSLATE_NOOP("Wheels", "Sextillion")};
    double x = static_cast<double>(value);
    int i = 0;
    while (x > 1000) {
        x /= 1000;
        ++i;
    }
    if (i >= static_cast<int>(std::size(words)))
        throw std::out_of_range("BigNumberText: value beyond the largest magnitude word");
    return QStringLiteral("%1 %2").arg(QLocale().toString(x, 'f', 1),
                                       *words[i] ? QCoreApplication::translate("Wheels", words[i]) : QString());
}

QString FullWheelText(const tWheelDef &def)
{
    const int64_t count = FullWheelCount(def);
    const QLocale locale;
    const QString countText =
        count < 1000000
            ? locale.toString(static_cast<qlonglong>(count))
            : QStringLiteral("%1 (%2)").arg(BigNumberText(count), locale.toString(static_cast<qlonglong>(count)));
    return QCoreApplication::translate("Wheels", "Full Wheel %1 in %2 combinations")
        .arg(WheelCode(def.Pick, def.NumberCount, def.PowerCount), countText);
}

int64_t MatchingCombinations(int32_t m, int32_t h, int32_t k, int32_t n, int32_t p, int32_t ph)
{
    const int64_t drawn = FactorOrZero(h - ph, m - ph);
    const int64_t rest = FactorOrZero(n - h - (p - ph), k - m - (p - ph));
    return Checked(drawn, rest, true);
}

int32_t TopSum(int32_t k, int32_t n)
{
    auto t = [](int64_t x) { return x * (x + 1) / 2; };
    const int64_t sum = t(n) - t(static_cast<int64_t>(n) - k);
    if (sum < INT32_MIN || sum > INT32_MAX)
        throw std::overflow_error("TopSum overflows 32 bits");
    return static_cast<int32_t>(sum);
}

QString NumberLetters(int32_t v)
{
    if (v >= 1 && v <= 26)
        return QString(QChar('A' + v - 1));
    if (v >= 27 && v <= 52)
        return QString(2, QChar('a' + v - 27));
    if (v >= 53 && v <= 78)
        return QString(2, QChar('A' + v - 53));
    if (v >= 79 && v <= 104)
        return QString(QChar('a' + v - 79)) + QChar('A' + v - 79);
    throw std::out_of_range("NumberLetters: value outside 1 … 104");
}
