// Measurements on one side of the sound output.
#pragma once

#include "core/types.h"

#include <span>
#include <vector>

using Samples = std::vector<s16>;
using SampleSpan = std::span<const s16>;

// The part between two times, in seconds.
SampleSpan between(SampleSpan samples, double from, double to);

// The distance from the lowest sample to the highest.
int swing(SampleSpan samples);

// In hertz, from the times at which the signal rises through the middle of its swing.
double pitch(SampleSpan samples);

// The time of the last sample that is not 0, in seconds.
double sounding_time(SampleSpan samples);

// The distinct values, lowest first.
Samples levels(SampleSpan samples);

// The sharpest bend in the signal, as a second difference. A gap or a click stands out from a smooth tone.
int sharpest_bend(SampleSpan samples);
