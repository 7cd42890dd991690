// Hostile cartridges, backup files and save states, run by the real emulator.
#include "core/backup.h"
#include "core/bus.h"
#include "core/cartridge.h"
#include "core/game.h"
#include "core/state.h"
#include "cpu/guest_state.h"
#include "tests/fuzz/driver.h"
#include "tests/fuzz/inspection.h"
#include "tests/fuzz/programs.h"
#include "tests/fuzz/values.h"
#include "tools/windowless_host.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr u32 FRAMES = 2;
constexpr u32 REAL_PROGRAM_FRAMES = 6;
// The loop in play gives up after this many revivals, so a guest that jumps badly each time still
// comes to an end. noise_cartridge provides the same number of entries.
constexpr u32 MAX_REVIVALS = 24;
constexpr u32 SMALLEST_ROM_BUFFER = 2 * MB;

// The demo fills three of the six slots, so an even pick takes it half the time.
constexpr const char* REAL_CARTRIDGES[] = {
    DEMO_CARTRIDGE,
    DEMO_CARTRIDGE,
    DEMO_CARTRIDGE,
    TEST_CARTS "/key_logger.gba",
    TEST_CARTS "/arithmetic_arm.gba",
    TEST_CARTS "/arithmetic_thumb.gba",
};

// One case from one seed. Members are set up in the order they are declared, and that order
// matters: cartridge_path is made from folder, and the backup and state paths from cartridge_path.
class Case {
public:
    explicit Case(u32 seed) : dice(seed) {}

    Outcome noise_cartridge();
    Outcome arm_program() { return play_program(Theme::Instructions, InstructionSet::Arm); }
    Outcome thumb_program() { return play_program(Theme::Instructions, InstructionSet::Thumb); }
    Outcome registers() { return play_program(Theme::Registers, any_set()); }
    Outcome wallpaper();
    Outcome mutated_cartridge();
    Outcome mutated_state();
    Outcome mutated_backup();

private:
    InstructionSet any_set() { return dice.pick({InstructionSet::Arm, InstructionSet::Thumb}); }
    Bytes real_cartridge() { return read_file(dice.pick(REAL_CARTRIDGES)); }

    bool start();
    void scribble_on_video_memory();
    void revive();
    Outcome play(u32 frames);
    Outcome play_program(Theme theme, InstructionSet set);
    Bytes save_state();
    void spoil_field(Bytes& state);
    Bytes spoilt_state();
    bool load_state(const Bytes& state);
    void inspect();

    Dice dice;
    Program program;
    const TempDir folder;
    const std::string cartridge_path = folder.file("game.gba");
    const std::string backup_path = game_backup_path(cartridge_path);
    const std::string state_path = game_state_path(cartridge_path, 1);
};

// The result and its message have to agree: a refusal without a reason fails the test, and so does
// a message on success.
bool is_refusal(const FileResult& result)
{
    EXPECT_EQ(result.failed(), !result.message.empty());
    return result.failed();
}

// Now and then the image is padded until it has to be paged, or is as long as one can be, or longer.
bool Case::start()
{
    write_file(cartridge_path, program.cartridge);
    u32 buffer_size = SMALLEST_ROM_BUFFER;
    if (dice.one_in(32)) {
        // The length is one byte short, exact or one byte over: 2 MB becomes 2097151, 2097152 or
        // 2097153. The buffer is picked separately, so the image may be larger than its buffer.
        const u32 length = dice.pick({SMALLEST_ROM_BUFFER, 16 * MB, ROM_MAX_SIZE}) + dice.below(3) - 1;
        std::filesystem::resize_file(cartridge_path, length);
        buffer_size = dice.pick({SMALLEST_ROM_BUFFER, ROM_MAX_SIZE});
    }
    // The buffer outlives a case, so this also brings back the usual size after a case that
    // changed it.
    if (buffer_size != rom_buffer_size)
        rom_buffer_alloc(buffer_size);
    return !is_refusal(windowless_start(cartridge_path));
}

// The words go through the bus after the cartridge has started and before its first frame is run.
void Case::scribble_on_video_memory()
{
    for (const auto& [region, size] :
         {std::pair{REGION_PALETTE, PALETTE_SIZE}, {REGION_VRAM, VRAM_SIZE}, {REGION_OAM, OAM_SIZE}}) {
        for (u32 offset = 0; offset < size; offset += 4)
            bus_write32(region_start(region) + offset, dice.word());
    }
}

// After a bad jump the guest goes on somewhere else, as it does when a state is loaded.
void Case::revive()
{
    const CodeAddress entry = dice.pick(program.entries);
    for (unsigned slot = 0; slot < SLOT_PC; ++slot)
        guest_slot(slot) = hostile_word(dice);
    guest_slot(SLOT_PC) = entry.address;
    // The Thumb bit has to match the entry, or the code there would be decoded as the other set.
    // The rest of CPSR stays as the guest left it.
    guest_slot(SLOT_CPSR) &= ~PSR_THUMB;
    guest_slot(SLOT_CPSR) |= entry.set == InstructionSet::Thumb ? PSR_THUMB : 0;
}

// A bad jump ends windowless_run early. The guest is then revived and given only the frames that
// are left: of 6 frames with 2 done, the next run gets 4. Programs without entries, such as the
// real cartridges, stop at their first bad jump. The inspection follows either way, and BadJump is
// returned only if the last run ended in one.
Outcome Case::play(u32 frames)
{
    RunHooks hooks;
    hooks.on_frame = [this](u32, Picture) {
        note_response();
        windowless_set_keys(dice.word() & KEY_ALL);
    };

    RunResult result = windowless_run(frames, hooks);
    for (u32 revivals = 0; result.bad_jump && revivals < MAX_REVIVALS && !program.entries.empty();
         ++revivals) {
        note_response();
        revive();
        frames -= result.frames;
        result = windowless_run(frames, hooks);
    }
    note_response();
    inspect();
    return result.bad_jump ? Outcome::BadJump : Outcome::Ran;
}

// Whatever the guest has made of the machine, it can be saved and taken up again.
void Case::inspect()
{
    // This has to come before inspect_memory, which empties the translation caches and would leave
    // nothing to look at.
    inspect_translations();
    inspect_memory(program.cartridge);
    // An empty message means success. Comparing the message, instead of asking failed(), puts the
    // reason into the test's output.
    EXPECT_EQ(backup_file_save(backup_path).message, "");
    EXPECT_EQ(state_save(state_path).message, "");
    EXPECT_EQ(state_load(state_path).message, "");
}

Outcome Case::play_program(Theme theme, InstructionSet set)
{
    program = random_program(dice, theme, set);
    if (!start())
        return Outcome::Refused;
    if (theme == Theme::Registers)
        scribble_on_video_memory();
    return play(FRAMES);
}

Outcome Case::noise_cartridge()
{
    // Sizes go from 2 below the edge to 2 above it. The 2 added to the magnitude keeps the
    // unsigned size from wrapping: a magnitude of 0 gives 0 to 4 bytes.
    const u32 edge = dice.pick({ROM_HEADER_SIZE, GUEST_PAGE_SIZE, dice.magnitude(17) + 2});
    program.cartridge = noise(dice, edge + dice.below(5) - 2);
    for (u32 count = 0; count < MAX_REVIVALS; ++count) {
        const u32 inside = region_start(REGION_ROM) + dice.below(program.cartridge.size());
        program.entries.push_back({dice.one_in(4) ? hostile_address(dice) : inside, any_set()});
    }
    return start() ? play(FRAMES) : Outcome::Refused;
}

Outcome Case::wallpaper()
{
    program = wallpaper_program(dice, any_set());
    return start() ? play(1) : Outcome::Refused;
}

// Code comes first in an image, so most changes go there.
Outcome Case::mutated_cartridge()
{
    program.cartridge = real_cartridge();
    Bytes code(program.cartridge.begin(),
               program.cartridge.begin() + std::min(program.cartridge.size(), 32 * KB));
    // At least one change is made. The code must not grow here, since copying it back has no bound
    // of its own.
    mutate(dice, code, 1 + dice.magnitude(6));
    std::ranges::copy(code, program.cartridge.begin());
    if (dice.one_in(16))
        program.cartridge.resize(dice.below(program.cartridge.size()));
    return start() ? play(REAL_PROGRAM_FRAMES) : Outcome::Refused;
}

Bytes Case::save_state()
{
    EXPECT_EQ(state_save(state_path).message, "");
    return read_file(state_path);
}

// The offsets follow the layout of the state file and have to move with it. Runs may overlap,
// which makes some words likelier: the first 64 bytes of the timers are in two of them. Words are
// counted from the start of their run, so the clock's 12 bytes give 476, 480 or 484.
void Case::spoil_field(Bytes& state)
{
    // Runs of words in the file.
    constexpr struct {
        u32 offset;
        u32 size;
    } SECTIONS[] = {
        {0, 128},           // registers
        {256, 220},         // their banks
        {476, 12},          // the clock
        {488, 128},         // timers
        {488, 64},          // those that pace the FIFOs
        {616, 60},          // backup memory, and the start of the cartridge's clock
        {679, 72},          // the rest of that
        {1263, 176},        // DMA
        {396703, 176},      // display and sound registers
        {396703, IO_SIZE},  // all of them
        {429471, 16},       // reference points
        {1439, IWRAM_SIZE}, // internal work RAM
        {394655, OAM_SIZE}, // sprites
    };
    const auto section = dice.pick(SECTIONS);
    mutate_word(dice, state, section.offset + 4 * dice.below(section.size / 4));
}

// Changes are tried one at a time and kept if they get past the checks, or few would ever be run.
Bytes Case::spoilt_state()
{
    Bytes accepted = save_state();
    Bytes candidate;
    for (u32 count = dice.between(1, 32); count > 0; --count) {
        candidate = accepted;
        spoil_field(candidate);
        write_file(state_path, candidate);
        // An accepted candidate is also loaded into the machine, and the next change is made on
        // top of it.
        if (!is_refusal(state_load(state_path)))
            accepted = candidate;
    }
    // The unsigned sum wraps, so the negated values shorten the file: to nothing, by one byte or
    // by a random magnitude. The 1u makes it a byte too long.
    if (dice.one_in(16))
        candidate.resize(STATE_FILE_SIZE + dice.pick({-STATE_FILE_SIZE, -1u, 1u, -dice.magnitude(18)}));
    // This is the last attempt, whether it was accepted or not, so load_state meets refusals too.
    return candidate;
}

bool Case::load_state(const Bytes& state)
{
    // Taken first, because save_state writes to the same file as the state under test. After a
    // refusal, a second save must match this one byte for byte.
    const Bytes before = save_state();
    write_file(state_path, state);
    if (!is_refusal(windowless_load_state(state_path)))
        return true;
    EXPECT_TRUE(save_state() == before) << "a refused state has changed the machine";
    return false;
}

Outcome Case::mutated_state()
{
    if (dice.one_in(4))
        program.cartridge = real_cartridge();
    else
        program = random_program(dice, dice.pick({Theme::Registers, Theme::Backup}), any_set());
    if (!start())
        return Outcome::Refused;

    // It is loaded under the running guest, unless that has already stopped.
    bool loaded = false;
    const auto load = [&] {
        note_response();
        loaded = load_state(spoilt_state());
        note_response();
    };
    RunHooks hooks;
    hooks.on_frame = [&](u32 frames_done, Picture) {
        if (frames_done == 1)
            load();
    };
    if (windowless_run(2, hooks).frames == 0)
        load();
    const Outcome outcome = play(1);
    // A refused state counts as Refused even though the guest has played on with what the machine
    // held before.
    return loaded ? outcome : Outcome::Refused;
}

Outcome Case::mutated_backup()
{
    const u32 size =
        dice.pick({1u, 512u, 8 * KB, 32 * KB, BACKUP_WINDOW_SIZE, BACKUP_SIZE, dice.magnitude(18) + 1});
    if (dice.one_in(32))
        std::filesystem::create_directory(backup_path);
    else
        write_file(backup_path, noise(dice, size + dice.pick({0, 0, 0, -1, 1})));

    if (!dice.one_in(4))
        return play_program(Theme::Backup, any_set());
    program.cartridge = real_cartridge();
    return start() ? play(REAL_PROGRAM_FRAMES) : Outcome::Refused;
}

template <Outcome (Case::*run)()>
Outcome run_case(u32 seed)
{
    // Each call builds its own Case, so the dice, the folder and the files in it start afresh.
    Case one(seed);
    return (one.*run)();
}

constexpr CaseKind KINDS[] = {
    {"noise", run_case<&Case::noise_cartridge>}, {"arm", run_case<&Case::arm_program>},
    {"thumb", run_case<&Case::thumb_program>},   {"registers", run_case<&Case::registers>},
    {"wallpaper", run_case<&Case::wallpaper>},   {"cartridge", run_case<&Case::mutated_cartridge>},
    {"state", run_case<&Case::mutated_state>},   {"backup", run_case<&Case::mutated_backup>},
};

} // namespace

const std::span<const CaseKind> case_kinds = KINDS;
