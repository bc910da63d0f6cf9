#pragma once
// The filter record of a wheel, on its own so that the records a wheel carries (the guarantee of
// an abbreviated wheel among them) can be read below the wheel itself.

#include <array>
#include <cstdint>

class tFilteredWheel;

// A condition applied by a filtering program of the suite. Only the two counters mean anything
// here; the rest is carried between file and memory untouched.
struct tFilterRecord {
    int8_t Kind = 0; // must not be negative to be written
    uint8_t Byte1 = 0;
    uint8_t Byte2 = 0;
    uint16_t Word1 = 0;
    uint16_t Word2 = 0;
    uint8_t Byte3 = 0;
    std::array<uint8_t, 13> Set{};
    int32_t Counter1 = 0;
    int32_t Counter2 = 0;
    int32_t Value1 = 0;
    int32_t Value2 = 0;
    const tFilteredWheel *Wheel = nullptr; // the wheel holding this record

    static constexpr int kDiskSize = 37;
    bool SameData(const tFilterRecord &other) const; // every field but Wheel
};
