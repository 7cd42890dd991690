#include "lib/diag.h"

#include "tests/lib/reports.h"

#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <sstream>

namespace {

constexpr int LINE_OF_THE_CHECK = __LINE__ + 3;
const char* needs_null(const void* pointer)
{
    REQUIRE(pointer == NULL);
    return "passed";
}

std::time_t seconds_now()
{
    return std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
}

TEST(Diagnostics, AFailedCheckNamesItsConditionAndPlaceAndReturnsTheFailureValue)
{
    DebugLog log;
    EXPECT_STREQ(needs_null(nullptr), "passed");
    EXPECT_EQ(needs_null(&log), nullptr);
    EXPECT_EQ(log.take(), Texts{"assertion fail \"pointer == NULL\" at file=tests/lib/diag_test.cpp line=" +
                                std::to_string(LINE_OF_THE_CHECK) + "\r\n"});
}

TEST(Diagnostics, DebugTextGoesToStandardOutputUntilASinkIsInstalled)
{
    testing::internal::CaptureStdout();
    EXPECT_EQ(DebugPrintf("%d apples", 3), 1);
    {
        DebugLog log;
        EXPECT_EQ(DebugPuts("sunk"), 0) << "the sink's result";
        EXPECT_EQ(DebugPrintf("%s", std::string(3000, 'x').c_str()), 1);
        EXPECT_EQ(log.take(), (Texts{"sunk", std::string(2047, 'x')}));
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "3 apples");
}

TEST(Diagnostics, AllocationsAreTracedWithTheirOwnersPlaceWhileTheTraceIsOpen)
{
    EXPECT_EQ(TracePrintf("lost"), 0);

    AllocationTrace trace;
    const int line = __LINE__ + 1;
    int* block = NewTracedArray<int>(4, "int");
    const void* address = block;
    std::ostringstream expected;
    expected << "alloc: addr=" << address << " file=tests/lib/diag_test.cpp line=" << line << " obj = int\r\n"
             << "free: addr=" << address << " file=tests/lib/diag_test.cpp line=" << __LINE__ + 1 << "\r\n";
    DeleteTracedArray(block);
    DeleteTracedArray(block);
    EXPECT_EQ(NewTracedArray<int>(-1, "int"), nullptr);
    EXPECT_EQ(NewTracedArray<int>(INT_MAX, "int"), nullptr);
    EXPECT_EQ(trace.text(), expected.str());
}

TEST(MemCopy, CopiesJustTheLengthAndNothingForANegativeOne)
{
    char bytes[] = "..........";
    EXPECT_EQ(MemCopy(bytes + 1, "abcdefghij", 7), bytes + 1);
    EXPECT_EQ(MemCopy(bytes, "ABCDEFGHIJ", -1), bytes);
    EXPECT_STREQ(bytes, ".abcdefg..");
}

TEST(Clock, TellsUtcWithTheMonthFromOneAndTheFullYear)
{
    const std::time_t before = seconds_now();
    uint32_t slot = 0;
    const uint32_t seconds = port_time(&slot);
    const std::tm told = *port_localtime();
    const std::time_t after = seconds_now();

    EXPECT_EQ(slot, seconds);
    EXPECT_LE(seconds - uint32_t(before), uint32_t(after - before));
    EXPECT_GE(port_time(nullptr), seconds);

    std::tm converted = told;
    converted.tm_mon -= 1;
    converted.tm_year -= 1900;
    const std::time_t moment = timegm(&converted);
    EXPECT_GE(moment, before);
    EXPECT_LE(moment, after);
    EXPECT_EQ(told.tm_wday, converted.tm_wday);
    EXPECT_EQ(told.tm_yday, 0);
}

} // namespace
