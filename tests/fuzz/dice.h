// The one source of chance in a case, which gives the same throws for a seed on every machine.
#pragma once

#include "core/types.h"

#include <initializer_list>
#include <iterator>
#include <random>

class Dice {
public:
    explicit Dice(u32 seed) : engine(seed) {}

    u32 word() { return engine(); }
    u32 below(u32 limit) { return u64(word()) * limit >> 32; }
    u32 between(u32 low, u32 high) { return low + below(high - low + 1); }
    bool one_in(u32 count) { return below(count) == 0; }

    // A number of up to `max_bits` bits, with every length as likely as any other.
    u32 magnitude(u32 max_bits)
    {
        const u32 length = between(1, max_bits);
        return word() >> (32 - length);
    }

    template <class Choices>
    auto pick(const Choices& choices)
    {
        return std::data(choices)[below(std::size(choices))];
    }

    template <class T>
    T pick(std::initializer_list<T> choices)
    {
        return pick<std::initializer_list<T>>(choices);
    }

private:
    std::mt19937 engine;
};
