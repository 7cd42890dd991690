/*
 * Measures recorded samples, turning positions into seconds by dividing by `sound_rate`. A
 * recording that is too short fails the test in `between`, which then returns all of it.
 */
#include "tests/support/waveform.h"

#include "sound/sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

SampleSpan between(SampleSpan samples, double from, double to)
{
    const size_t first = size_t(from * sound_rate);
    const size_t end = size_t(to * sound_rate);
    if (end > samples.size()) {
        ADD_FAILURE() << "the recording ends before " << to << " s";
        return samples;
    }
    return samples.subspan(first, end - first);
}

int swing(SampleSpan samples)
{
    // There must be at least one sample, here and in `pitch`.
    const auto [lowest, highest] = std::ranges::minmax(samples);
    return highest - lowest;
}

double pitch(SampleSpan samples)
{
    const int middle = std::ranges::min(samples) + swing(samples) / 2;
    std::vector<size_t> rises;
    for (size_t i = 1; i < samples.size(); ++i) {
        if (samples[i - 1] <= middle && samples[i] > middle)
            rises.push_back(i);
    }
    if (rises.size() < 2)
        return 0;
    // The rises enclose one period fewer than their number. At 32768 samples a second, rises at
    // 10, 42 and 74 give 2 * 32768 / 64 = 1024 Hz.
    return double(rises.size() - 1) * sound_rate / (rises.back() - rises.front());
}

double sounding_time(SampleSpan samples)
{
    size_t end = samples.size();
    while (end > 0 && samples[end - 1] == 0)
        --end;
    return double(end) / sound_rate;
}

Samples levels(SampleSpan samples)
{
    const std::set<s16> distinct(samples.begin(), samples.end());
    return {distinct.begin(), distinct.end()};
}

int sharpest_bend(SampleSpan samples)
{
    int sharpest = 0;
    // A straight slope gives 0, a step from 0 to 100 gives 100, and a lone spike of 100 gives 200.
    for (size_t i = 2; i < samples.size(); ++i)
        sharpest = std::max(sharpest, std::abs(samples[i] - 2 * samples[i - 1] + samples[i - 2]));
    return sharpest;
}
