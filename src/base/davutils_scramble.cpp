// Key-based byte scrambling and the seeded letters its keys are built from.

#include "base/davutils_scramble.h"

#include <random>

void ScrambleWithKey(QByteArrayView key, uint8_t *buffer, qsizetype n)
{
    if (key.isEmpty() || buffer == nullptr)
        return;
    const qsizetype keyLength = key.size();
    for (qsizetype i = 0; i < n; ++i)
        buffer[i] = uint8_t(buffer[i] + uint8_t(key[i % keyLength]));
}

void UnscrambleWithKey(QByteArrayView key, uint8_t *buffer, qsizetype n)
{
    if (key.isEmpty() || buffer == nullptr)
        return;
    const qsizetype keyLength = key.size();
    for (qsizetype i = 0; i < n; ++i)
        buffer[i] = uint8_t(buffer[i] - uint8_t(key[i % keyLength]));
}

QByteArray ScrambleWithKey(QByteArrayView key, QByteArray data)
{
    ScrambleWithKey(key, reinterpret_cast<uint8_t *>(data.data()), data.size());
    return data;
}

QByteArray UnscrambleWithKey(QByteArrayView key, QByteArray data)
{
    UnscrambleWithKey(key, reinterpret_cast<uint8_t *>(data.data()), data.size());
    return data;
}

QByteArray SeededLetters(uint32_t seed, int32_t count)
{
    // The Mersenne twister's sequence is fixed by the C++ standard, so the letters are the same
    // with every compiler and library; the reduction below is our own for the same reason.
    std::mt19937 generator(seed);
    QByteArray letters;
    if (count <= 0)
        return letters;
    letters.reserve(count);
    for (int32_t i = 0; i < count; ++i) {
        const uint32_t r = uint32_t(generator()) % 52;
        letters += r < 26 ? char('A' + r) : char('a' + (r - 26));
    }
    return letters;
}
