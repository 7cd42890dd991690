// A freshly started game whose part the test plays itself, through the bus and the timing loop.
#pragma once

#include "core/bus.h"
#include "core/dma.h"
#include "core/memory.h"
#include "core/timing.h"
#include "cpu/guest_state.h"
#include "tests/support/files.h"
#include "tests/support/test_host.h"

#include <gtest/gtest.h>

constexpr u32 EWRAM = region_start(REGION_EWRAM);
constexpr u32 IWRAM = region_start(REGION_IWRAM);
constexpr u32 IO = region_start(REGION_IO);
constexpr u32 PALETTE = region_start(REGION_PALETTE);
constexpr u32 VRAM = region_start(REGION_VRAM);
constexpr u32 OAM = region_start(REGION_OAM);
constexpr u32 ROM = region_start(REGION_ROM);
constexpr u32 EEPROM = region_start(REGION_EEPROM);
constexpr u32 BACKUP = region_start(REGION_BACKUP);

// The same bytes for the same seed, with no period that could hide a wrong offset.
Bytes noise(u32 size, u32 seed = 1);

// Where two blocks first differ, in place of a dump of both.
testing::AssertionResult same_bytes(const Bytes& actual, const Bytes& expected);

constexpr u32 dma_control(DmaStep source, DmaStep dest, DmaStart start)
{
    return make_field(DMACNT_SOURCE_STEP, source) | make_field(DMACNT_DEST_STEP, dest) |
           make_field(DMACNT_START, start);
}

StoreAlert start_dma(unsigned channel, u32 source, u32 dest, u32 count, u32 control = 0);
void start_timer(unsigned timer, u32 reload, u32 control = 0);

// With the master enable on.
void enable_interrupts(u32 sources);

void run_to_line(u32 line);

class Machine : public testing::Test {
protected:
    void SetUp() override;

    // Starts `image`, with whatever backup file lies beside it.
    void start();

    TempDir folder;
    const std::string cartridge = folder.file("game.gba");
    const std::string backup_file = folder.file("game.sav");
    const std::string state_file = folder.file("game_1.sna");
    Bytes image = noise(2 * GUEST_PAGE_SIZE);
};
