// The code of a large game: thousands of small functions, each its own, that call each other. It touches no
// hardware, so it is compiled for the console, into external work RAM, and for the host alike.
#pragma once

#include "core/types.h"

#include <array>
#include <utility>

namespace sprawl {

using Piece = u32 (*)(u32 value, u32 depth);

// Piece n calls piece n / 2 while `depth` lasts, and does arithmetic of its own. `thumb_piece` is the family
// of external work RAM, and `arm_piece` a smaller one of internal work RAM.
template <u32 n>
u32 thumb_piece(u32 value, u32 depth);
template <u32 n>
u32 arm_piece(u32 value, u32 depth);

struct ThumbFamily {
    template <u32 n>
    static u32 piece(u32 value, u32 depth)
    {
        return thumb_piece<n>(value, depth);
    }
};

struct ArmFamily {
    template <u32 n>
    static u32 piece(u32 value, u32 depth)
    {
        return arm_piece<n>(value, depth);
    }
};

template <u32 n, class Family>
[[gnu::always_inline]] inline u32 piece_body(u32 value, u32 depth)
{
    constexpr u32 MULTIPLIER = n * 0x9E3779B1u | 1;
    constexpr u32 ADDEND = n * 0x85EBCA6Bu ^ 0x5BD1E995u;
    value = value * MULTIPLIER + ADDEND;
    value ^= value >> (n % 13 + 3);
    value += (value << (n % 7 + 1)) ^ (n * 7919);
    if (value & 1)
        value = ~value * (MULTIPLIER ^ 0x10);
    else
        value -= value >> (n % 5 + 9);
    if (depth != 0 && value % 4 != 0)
        value += Family::template piece<n / 2>(value, depth - 1);
    return value ^ (value >> 16);
}

template <u32 count>
struct Pieces {
    template <u32... n>
    static constexpr std::array<Piece, count> thumb(std::integer_sequence<u32, n...>)
    {
        return {thumb_piece<n>...};
    }

    template <u32... n>
    static constexpr std::array<Piece, count> arm(std::integer_sequence<u32, n...>)
    {
        return {arm_piece<n>...};
    }

    static constexpr std::array<Piece, count> THUMB = thumb(std::make_integer_sequence<u32, count>());
    static constexpr std::array<Piece, count> ARM = arm(std::make_integer_sequence<u32, count>());
};

// Runs pieces `first` to `end` - 1 in turn, each with the result of the one before.
template <u32 count>
u32 run(const std::array<Piece, count>& pieces, u32 first, u32 end, u32 value)
{
    for (u32 index = first; index < end; index++)
        value = pieces[index](value, 2);
    return value;
}

} // namespace sprawl

// The compiler keeps the section of a specialised function, but not of one that it instantiates. So the
// pieces are specialised, by `define` for each number from `first` on.
// clang-format off
#define SPRAWL_TEN(define, first)                                                                            \
    define((first)) define((first) + 1) define((first) + 2) define((first) + 3) define((first) + 4)          \
    define((first) + 5) define((first) + 6) define((first) + 7) define((first) + 8) define((first) + 9)
#define SPRAWL_HUNDRED(define, first)                                                                        \
    SPRAWL_TEN(define, first) SPRAWL_TEN(define, first + 10) SPRAWL_TEN(define, first + 20)                  \
    SPRAWL_TEN(define, first + 30) SPRAWL_TEN(define, first + 40) SPRAWL_TEN(define, first + 50)             \
    SPRAWL_TEN(define, first + 60) SPRAWL_TEN(define, first + 70) SPRAWL_TEN(define, first + 80)             \
    SPRAWL_TEN(define, first + 90)
#define SPRAWL_THOUSAND(define, first)                                                                       \
    SPRAWL_HUNDRED(define, first) SPRAWL_HUNDRED(define, first + 100) SPRAWL_HUNDRED(define, first + 200)    \
    SPRAWL_HUNDRED(define, first + 300) SPRAWL_HUNDRED(define, first + 400)                                  \
    SPRAWL_HUNDRED(define, first + 500) SPRAWL_HUNDRED(define, first + 600)                                  \
    SPRAWL_HUNDRED(define, first + 700) SPRAWL_HUNDRED(define, first + 800)                                  \
    SPRAWL_HUNDRED(define, first + 900)
// clang-format on
