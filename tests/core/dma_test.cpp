/*
 * Programs the four DMA channels through their registers and checks the memory they move, the
 * state they keep and the alerts they return. The broadest test compares random runs with a plain
 * loop of bus loads and stores, which serves as the model. The others pin down when a channel
 * latches its registers, what starts it, how it ends, and what it must tell the renderer and the
 * block cache. Start times that depend on the display or a timer are reached by running the
 * machine to a given line.
 */
#include "tests/core/machine.h"

#include "cpu/block_index.h"
#include "cpu/block_lookup.h"
#include "video/video.h"

#include <random>
#include <span>

namespace {

using Dma = Machine;

constexpr u32 WORDS = DMACNT_WORDS;

void fill(u32 address, const Bytes& bytes)
{
    // Works in whole words, so the size has to be a multiple of 4.
    for (u32 offset = 0; offset < bytes.size(); offset += 4)
        bus_write32(address + offset, word_at(&bytes[offset]));
}

bool is_enabled(unsigned channel)
{
    return bus_read16(IO + dma_control_register(channel)) & DMACNT_ENABLE;
}

// Every memory that a run can write, to be compared or put back.
constexpr std::span<u8> WRITABLE_BLOCKS[] = {ewram_area, iwram_area, vram_area, palette_area, oam_area};

void capture_memories(Bytes& copy)
{
    // The copy holds the blocks end to end in the order of WRITABLE_BLOCKS, and restore_memories()
    // relies on that same order.
    copy.clear();
    for (const std::span<u8> block : WRITABLE_BLOCKS)
        copy.insert(copy.end(), block.data(), block.data() + block.size());
}

void restore_memories(const Bytes& copy)
{
    const u8* next = copy.data();
    for (const std::span<u8> block : WRITABLE_BLOCKS) {
        // Goes around the bus, so the converted palette and the sprite flag don't follow what is
        // put back.
        std::memcpy(block.data(), next, block.size());
        next += block.size();
    }
}

// Starts lie close to where a memory wraps, folds or changes page, and the two ends may overlap.
TEST_F(Dma, MovesWhatALoopOfLoadsAndStoresWouldMove)
{
    const std::pair<u32, u32> memories[] = {{EWRAM, EWRAM_SIZE},
                                            {IWRAM, IWRAM_SIZE},
                                            {VRAM, VRAM_SIZE},
                                            {PALETTE, PALETTE_SIZE},
                                            {OAM, OAM_SIZE}};
    for (const auto& [address, size] : memories)
        fill(address, noise(size, address));

    // ROM comes last because it serves as a source only; the destination loop leaves out the last
    // entry.
    const u32 places[] = {EWRAM + 0x40000, EWRAM + 0x8000,   IWRAM + 0x8000, VRAM + 0x18000,
                          VRAM + 0x20000,  PALETTE + 0x8000, OAM + 0x8000,   ROM + 0x8000};
    // Indexed by DmaStep. The fourth step, reload, moves up like the first and differs only in
    // what remains afterwards. It isn't valid for a source, so the source picks from three.
    constexpr s32 directions[] = {1, -1, 0, 1};
    std::mt19937 random(3);
    Bytes before, expected, actual;
    for (u32 first_source : places) {
        for (u32 first_dest : std::span(places).first(std::size(places) - 1)) {
            for (s32 unit : {2, 4}) {
                const u32 source = first_source + random() % 256 - 128;
                const u32 dest = first_dest + random() % 256 - 128;
                const auto source_step = DmaStep(random() % 3);
                const auto dest_step = DmaStep(random() % 4);
                const u32 count = 1 + random() % 1200;
                SCOPED_TRACE(testing::Message() << std::hex << source << " to " << dest << ", steps "
                                                << source_step << dest_step << ", unit " << unit);

                capture_memories(before);
                // Negating a power of two gives the mask that rounds down: with unit 4, 0x02008003
                // becomes 0x02008000.
                u32 from = source & -unit;
                u32 to = dest & -unit;
                for (u32 done = 0; done < count; ++done) {
                    // One unit at a time matters when the ranges overlap, because a later load may
                    // have to see what an earlier store wrote.
                    unit == 4 ? bus_write32(to, bus_read32(from)) : bus_write16(to, bus_read16(from));
                    from += directions[source_step] * unit;
                    to += directions[dest_step] * unit;
                }
                capture_memories(expected);

                // The channel must start from the same memory as the loop did, or the two results
                // couldn't be compared.
                restore_memories(before);
                start_dma(3, source, dest, count,
                          dma_control(source_step, dest_step, DMA_START_NOW) | (unit == 4 ? WORDS : 0));
                capture_memories(actual);
                ASSERT_TRUE(same_bytes(actual, expected));
                ASSERT_EQ(dma_channels[3].source, from);
                // With reload the destination returns to the address as written, without the
                // rounding; otherwise it stands behind the last unit.
                ASSERT_EQ(dma_channels[3].dest, dest_step == DMA_STEP_RELOAD ? dest : to);
            }
        }
    }
}

TEST_F(Dma, TellsTheRendererWhatItWrote)
{
    bus_write32(IWRAM, 0x001F7FFF);
    sprite_lists_dirty = 0;
    // The word covers entries 2 and 3. A palette run has to convert the colours but leaves the
    // sprite lists valid, while a run into OAM makes them stale.
    start_dma(0, IWRAM, PALETTE + 4, 1, WORDS);
    EXPECT_EQ(palette_rgb565[2], 0xFFDF);
    EXPECT_EQ(palette_rgb565[3], 0xF800);
    EXPECT_FALSE(sprite_lists_dirty);
    start_dma(0, IWRAM, OAM, 1);
    EXPECT_TRUE(sprite_lists_dirty);
}

TEST_F(Dma, LatchesItsRegistersOnlyWhenItIsArmed)
{
    constexpr u32 AT_VBLANK = dma_control(DMA_STEP_INC, DMA_STEP_INC, DMA_START_VBLANK);
    // Channels 0 to 2 keep 14 bits of the count and channel 3 keeps 16; zero then means the
    // maximum. So 0xC005 becomes 5, and 0x4000 becomes 0 and thus 0x4000 again.
    const struct {
        u32 channel, written, latched;
    } counts[] = {{0, 0, 0x4000}, {1, 0xC005, 5}, {2, 0x4000, 0x4000}, {3, 0, 0x10000}};
    for (const auto [channel, written, latched] : counts) {
        start_dma(channel, 0xF0000000 | EWRAM, VRAM, written, AT_VBLANK);
        // The channel is still waiting for vertical blanking, so this second set of values reaches
        // the address registers but not the latched copies or the control register.
        start_dma(channel, IWRAM, OAM, 9, WORDS);
        EXPECT_EQ(dma_channels[channel].count, latched);
        EXPECT_EQ(dma_channels[channel].source, EWRAM);
        EXPECT_EQ(bus_read16(IO + dma_control_register(channel)), AT_VBLANK | DMACNT_ENABLE);
    }

    bus_write16(IWRAM, 0x1234);
    bus_write16(IO + dma_control_register(3), 0);
    // Arming by the high byte alone latches the values left by the second start_dma(), from IWRAM
    // to OAM. Repeat doesn't keep a channel enabled that starts at once.
    bus_write8(IO + dma_control_register(3) + 1, (DMACNT_ENABLE | DMACNT_REPEAT) >> 8);
    EXPECT_EQ(bus_read16(OAM), 0x1234u);
    EXPECT_FALSE(is_enabled(3));
}

TEST_F(Dma, BlankingChannelsRunOncePerVisibleLineOrFrame)
{
    start_dma(0, ROM, EWRAM, 1, dma_control(DMA_STEP_INC, DMA_STEP_INC, DMA_START_HBLANK) | DMACNT_REPEAT);
    start_dma(1, ROM, IWRAM, 2, dma_control(DMA_STEP_INC, DMA_STEP_RELOAD, DMA_START_VBLANK) | DMACNT_REPEAT);
    start_dma(2, ROM, VRAM, 2, dma_control(DMA_STEP_INC, DMA_STEP_INC, DMA_START_VBLANK) | DMACNT_IRQ);
    start_dma(3, ROM, OAM, 2, dma_control(DMA_STEP_INC, DMA_STEP_INC, DMA_START_SPECIAL));

    run_to_line(159);
    EXPECT_EQ(bus_read32(IWRAM), 0u);
    run_to_line(0);
    run_to_line(227);

    // One halfword for each of 160 visible lines in two frames makes 2 * 160 * 2 = 640 bytes. The
    // blanking lines add nothing.
    EXPECT_EQ(dma_channels[0].dest, EWRAM + 2 * 160 * 2);
    // Channel 1 reloads its destination but not its source, so the second frame puts image bytes 4
    // to 7 over the first four.
    EXPECT_EQ(bus_read32(IWRAM), word_at(&image[4]));
    EXPECT_EQ(bus_read32(VRAM), word_at(&image[0]));
    // Without repeat, channel 2 ran in the first frame only, so nothing follows its two halfwords.
    EXPECT_EQ(bus_read32(VRAM + 4), 0u);
    EXPECT_EQ(bus_read32(OAM), 0u);
    EXPECT_TRUE(is_enabled(1));
    EXPECT_FALSE(is_enabled(2));
    EXPECT_EQ(bus_read16(IO + REG_IF), IRQ_DMA0 << 2);
}

TEST_F(Dma, ASoundChannelSendsFourWordsWhenItsTimerDrainsTheFifo)
{
    // The count of 1, the halfword unit and the downward step are all overridden: the run takes
    // four words, hence ROM + 16, and the destination stays on the FIFO.
    start_dma(2, ROM, IO + REG_FIFO_B, 1, dma_control(DMA_STEP_INC, DMA_STEP_DEC, DMA_START_SPECIAL));
    EXPECT_EQ(dma_channels[2].fifo_select, DMA_FIFO_B);
    start_timer(0, 0x10000 - 100);
    run_to_line(2);
    EXPECT_EQ(dma_channels[2].source, ROM + 16);
    EXPECT_EQ(dma_channels[2].dest, IO + REG_FIFO_B);
    EXPECT_EQ(dma_channels[2].fifo_select, DMA_FIFO_NONE);
}

TEST_F(Dma, AnUpwardCopyRunsOnIntoTheNextRegion)
{
    // Two words land at the end of the last palette mirror and two in VRAM. A run that wrapped
    // within the palette would have changed its first word instead.
    start_dma(3, ROM, VRAM - 8, 4, WORDS);
    EXPECT_EQ(bus_read32(PALETTE + 0x3FC), word_at(&image[4]));
    EXPECT_EQ(bus_read32(VRAM), word_at(&image[8]));
    EXPECT_EQ(bus_read32(PALETTE), 0u);
    EXPECT_EQ(dma_channels[3].dest, VRAM + 8);
}

TEST_F(Dma, CodeThatARunOverwritesIsThrownAwayHoweverTheRunCameAbout)
{
    constexpr u32 BX_LR = 0xE12FFF1E;
    // Plants a one-instruction block, has it translated, runs the action and tells whether the
    // block is still there. find_block() must only search, since translating again would hide the
    // loss.
    const auto survives = [](u32 address, auto&& action) {
        bus_write32(address, BX_LR);
        EXPECT_TRUE(lookup_arm_block(address));
        action();
        return find_block({address, InstructionSet::Arm}) != nullptr;
    };

    // Four halfwords end at IWRAM + 8, just short of the block.
    EXPECT_TRUE(survives(IWRAM + 8, [] { EXPECT_EQ(start_dma(3, ROM, IWRAM, 4), ALERT_NONE); }));
    // A single halfword in the upper half of the instruction is enough to discard it.
    EXPECT_FALSE(
        survives(IWRAM + 8, [] { EXPECT_EQ(start_dma(3, ROM, IWRAM + 10, 1), ALERT_CODE_WRITTEN); }));
    // The interrupt alert takes the place of the code alert, yet the block has to go all the same.
    EXPECT_FALSE(survives(EWRAM, [] { EXPECT_EQ(start_dma(3, ROM, EWRAM, 2, DMACNT_IRQ), ALERT_IRQ); }));
    // Of 17 words, 16 fill the last 64 bytes of EWRAM through its mirror and one goes into IWRAM,
    // so the block is hit by the first part of a split run.
    EXPECT_FALSE(survives(EWRAM + EWRAM_SIZE - 64,
                          [] { EXPECT_EQ(start_dma(3, ROM, IWRAM - 64, 17, WORDS), ALERT_CODE_WRITTEN); }));
    EXPECT_FALSE(survives(IWRAM, [] {
        start_dma(0, ROM, IWRAM, 1, dma_control(DMA_STEP_INC, DMA_STEP_INC, DMA_START_HBLANK));
        system_run_events();
        // This run comes from the event loop and not from a store, so no alert is returned; the
        // flag reports the change instead.
        EXPECT_TRUE(guest_slot(SLOT_PC_CHANGED));
    }));
}

TEST_F(Dma, ARunThatCannotMoveAnythingStillEnds)
{
    // In turn: an unmapped source, one past the end of the image, ROM and BIOS as destinations,
    // backup to EEPROM, and the invalid fourth source step. Each must still raise its interrupt,
    // clear the enable bit and leave the source where it was.
    const struct {
        u32 source, dest, control;
    } cases[] = {
        {0x01000000, IWRAM, 0}, {ROM + 0x10000, IWRAM, 0}, {ROM, ROM + 0x100, 0},
        {ROM, 0x100, 0},        {BACKUP, EEPROM, 0},       {ROM, IWRAM, DMACNT_SOURCE_STEP},
    };
    bus_write16(IWRAM, 0x1234);
    for (const auto [source, dest, control] : cases) {
        EXPECT_EQ(start_dma(3, source, dest, 1, control | DMACNT_IRQ), ALERT_IRQ);
        EXPECT_EQ(dma_channels[3].source, source);
        EXPECT_FALSE(is_enabled(3));
        EXPECT_EQ(bus_read16(IWRAM), 0x1234u);
    }
}

TEST_F(Dma, TheBiosAndWhateverLiesOffAMemoryReadAsZeros)
{
    // Except for the BIOS, the first word lies inside a memory and the second just outside. The
    // ones stored beforehand make sure that the zero was really written.
    const struct {
        u32 source;
        DmaStep step;
    } cases[] = {
        {0x100, DMA_STEP_INC}, {EWRAM, DMA_STEP_DEC}, {ROM, DMA_STEP_DEC}, {ROM + 0xFFFC, DMA_STEP_INC}};
    for (const auto [source, step] : cases) {
        bus_write32(IWRAM + 4, ~0u);
        start_dma(3, source, IWRAM, 2, dma_control(step, DMA_STEP_INC, DMA_START_NOW) | WORDS);
        EXPECT_EQ(bus_read32(IWRAM + 4), 0u) << source;
    }
}

// The sanitizers are the judge of this one.
TEST_F(Dma, NoSettingLeavesTheMemories)
{
    std::mt19937 random(5);
    const auto near_an_edge = [&] { return region_start(random() % REGION_COUNT) + random() % 64 - 32; };
    for (int run = 0; run < 3000; ++run) {
        const unsigned channel = random() % DMA_CHANNEL_COUNT;
        // The mask keeps the start bits clear, so the run begins at once, with random steps, unit
        // and repeat. Addresses fall from 32 bytes below a region's start to 31 above it.
        start_dma(channel, near_an_edge(), near_an_edge(), 1 + random() % 40, random() & 0xFFF);
        bus_write16(IO + dma_control_register(channel), 0);
    }
}

TEST_F(Dma, AChannelCanStartAnotherButNotItself)
{
    constexpr u32 ONTO_ONE_REGISTER = dma_control(DMA_STEP_INC, DMA_STEP_FIXED, DMA_START_NOW);
    // The low halfword is 0 and the high one would arm the channel again. Both go to the channel's
    // own control register, so the second must have no effect.
    bus_write32(IWRAM, (ONTO_ONE_REGISTER | DMACNT_ENABLE) << 16);
    start_dma(0, IWRAM, IO + dma_control_register(0), 2, ONTO_ONE_REGISTER);
    EXPECT_FALSE(is_enabled(0));

    bus_write32(IWRAM, ROM);
    bus_write32(IWRAM + 4, EWRAM);
    // The three words fill the source, destination, count and control of channel 0, whose run then
    // starts inside that of channel 3. Channel 3 asks for no interrupt, so the alert comes from
    // the nested run.
    bus_write32(IWRAM + 8, 1 | (WORDS | DMACNT_ENABLE | DMACNT_IRQ) << 16);
    EXPECT_EQ(start_dma(3, IWRAM, IO + REG_DMA0SAD, 3, WORDS), ALERT_IRQ);
    EXPECT_EQ(bus_read32(EWRAM), word_at(&image[0]));
}

TEST_F(Dma, ChannelsThatEachStartTheNextWithEveryUnitComeToAnEnd)
{
    constexpr u32 SAME_UNIT_AGAIN = dma_control(DMA_STEP_FIXED, DMA_STEP_FIXED, DMA_START_NOW);
    bus_write16(IWRAM, SAME_UNIT_AGAIN | DMACNT_ENABLE);
    for (unsigned channel = 1; channel < 3; ++channel) {
        bus_write32(IO + REG_DMA0SAD + channel * DMA_REG_STRIDE, IWRAM);
        bus_write32(IO + REG_DMA0DAD + channel * DMA_REG_STRIDE, IO + dma_control_register(channel - 1));
    }
    // All counts are 0, the maximum. If each unit set off a full run below it, channel 0 would
    // start 0x10000 * 0x4000 * 0x4000 = 2^44 times, so the nesting has to be cut off for this to
    // finish.
    start_dma(3, IWRAM, IO + dma_control_register(2), 0, SAME_UNIT_AGAIN);
    for (unsigned channel = 0; channel < DMA_CHANNEL_COUNT; ++channel)
        EXPECT_FALSE(is_enabled(channel));
}

} // namespace
