// The fuzz driver runs each seed's case in a process of its own, and reports every one that ends in a signal,
// a sanitizer's report, a failed expectation or a hang. What a case is, the program that links it says.
//
//     fuzz_machine 1-10000 31337
#pragma once

#include "core/types.h"

#include <span>
#include <string_view>

// The ways in which a case may end.
enum class Outcome { Ran, BadJump, Refused };

// The kinds of case take turns from seed to seed.
struct CaseKind {
    std::string_view name;
    Outcome (*run)(u32 seed);
};

extern const std::span<const CaseKind> case_kinds;

// The person could have stepped in here. A case that takes seconds to get to the next such point has hung.
void note_response();
