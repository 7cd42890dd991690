// How the benchmark times things. It counts processor time, which other programs disturb less than they do
// the clock on the wall.
#pragma once

#include <algorithm>
#include <ctime>
#include <vector>

class Timings {
public:
    void time(auto&& work)
    {
        const std::clock_t start = std::clock();
        work();
        seconds.push_back(double(std::clock() - start) / CLOCKS_PER_SEC);
    }

    double median_seconds()
    {
        std::ranges::sort(seconds);
        return seconds[seconds.size() / 2];
    }

private:
    std::vector<double> seconds;
};
