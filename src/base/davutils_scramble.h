#pragma once
// Scrambled data: bytes shifted by a repeating key, and keys made from a seed.

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <cstdint>

// ---------------------------------------------------------------------------------------------
// Scrambled data
// ---------------------------------------------------------------------------------------------

// Byte i becomes (byte + key[i mod key length]) mod 256, respectively minus for the inverse.
// An empty key leaves the buffer as it is.
void ScrambleWithKey(QByteArrayView key, uint8_t *buffer, qsizetype n);
void UnscrambleWithKey(QByteArrayView key, uint8_t *buffer, qsizetype n);
QByteArray ScrambleWithKey(QByteArrayView key, QByteArray data);
QByteArray UnscrambleWithKey(QByteArrayView key, QByteArray data);

// count letters from A–Z and a–z drawn by a generator fully determined by seed, so a key built
// here is built the same way wherever it is read back.
QByteArray SeededLetters(uint32_t seed, int32_t count);
