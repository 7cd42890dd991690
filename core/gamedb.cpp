/*
 * Finds a cartridge's row in a fixed table by title, game code and maker code, and puts that row's
 * settings into effect. `settings_for` does the search and falls back to a default `GameSettings`;
 * `gamedb_apply` spreads the result over the globals here, the backup state and the BIOS copy. It
 * assigns all of these on each call, so nothing set for the last game carries over. The BIOS image
 * must already be in `bios_area`, because copying it later would undo the two bytes that are set
 * here.
 */
#include "core/gamedb.h"

#include "core/backup.h"
#include "core/memory.h"

#include <string_view>

// Holds `NO_IDLE_BRANCH` while no idle loop is known. That value is odd, and ARM and Thumb
// instructions lie at even addresses, so it cannot equal the address of a real branch.
u32 idle_branch_pc = NO_IDLE_BRANCH;
// Only the first `gate_pc_count` entries mean anything. A row has room for one gate, so raising
// `MAX_GATES` is not enough to give a game a second one: `GameSettings` and `gamedb_apply` would
// have to change too.
u32 gate_pc_list[MAX_GATES];
u32 gate_pc_count;

namespace {

// The defaults serve both a cartridge without a row and each field that a row leaves out.
// Designated initializers must follow the order of declaration, so moving a field here can stop
// rows that name several of them from compiling.
struct GameSettings {
    // The rows give addresses in cartridge ROM, from 0x08000000 up. They belong to one exact build
    // of a game, which is why releases of the same title can need different ones.
    u32 idle_pc = NO_IDLE_BRANCH;
    // Chooses between two flash device IDs. Left out, it gives the 64K one.
    bool flash_128k = false;
    // 0 stands for no gate. The rows' gates lie in IWRAM, from 0x03000000 up, so 0 does not
    // collide with them.
    u32 gate_pc = 0;
    // The number in this name and the next is the hexadecimal offset, within the BIOS copy, of the
    // byte that the flag controls.
    bool bios_patch_39 = false;
    bool bios_patch_2c = false;
};

// The views point at string literals, which live as long as the program, so the table can be
// constexpr and owns no text.
struct GamedbRow {
    // The cartridge header has room for 12 characters, so a longer key here could not match.
    std::string_view title;
    // Regional releases differ in this code, often in its last letter, so each needs a row of its
    // own. "BPRE" idles at 0x080008C6 but "BPRJ" at 0x080008B2.
    std::string_view game_code;
    // It can differ under one title: "PHANTASIA" has "01" with "AN8E" but "AF" with "AN8J".
    std::string_view maker_code;
    GameSettings settings;
};

// The first row that matches is the one that counts.
constexpr GamedbRow gamedb_rows[] = {
    {"ADVANCEWARS", "AWRE", "01", {.idle_pc = 0x0803880A}},
    {"ADVANCEWARS2", "AW2E", "01", {.idle_pc = 0x08036E2A}},
    {"ADVANCEWARS2", "AW2P", "01", {.idle_pc = 0x080371BE}},
    {"AGB KIRBY DX", "A7KE", "01", {.idle_pc = 0x08000FAE}},
    {"AGB KIRBY DX", "A7KJ", "01", {.idle_pc = 0x08000F92}},
    {"AGB KIRBY DX", "A7KP", "01", {.idle_pc = 0x08000FAE}},
    {"ASTERIX", "BLXP", "70", {.idle_pc = 0x0846D060}},
    {"BATTLECHIPGP", "A89E", "08", {.idle_pc = 0x08000544}},
    {"BLEACH ADV1", "BLEJ", "8P", {}},
    {"BOMSTORYUSA", "ABSE", "52", {.idle_pc = 0x08000526}},
    {"BOOKWORM", "BKWE", "5G", {.idle_pc = 0x0800397C}},
    {"BROKENSWORD", "ABJE", "6L", {.idle_pc = 0x08000A26}},
    {"DIGIMON BS2", "BDSE", "B2", {.idle_pc = 0x08010EB0}},
    {"DIGIMON BTSP", "A8SE", "B2", {.idle_pc = 0x08011208}},
    {"DISNEY'S DON", "ADKE", "41", {.idle_pc = 0x08002F30}},
    {"DOOM II", "A9DE", "52", {.gate_pc = 0x03004FA0}},
    {"DOTC", "ADHE", "5N", {.idle_pc = 0x080007EC}},
    {"DRACULA AGB1", "AAME", "A4", {.idle_pc = 0x080003D2}},
    {"DRILL DOZER", "V49E", "01", {.idle_pc = 0x080006C2}},
    {"F-ZERO ADVAN", "AFZE", "01", {.idle_pc = 0x08000C2E}},
    {"F-ZEROCLIMAX", "BFTJ", "01", {.flash_128k = true}},
    {"FF4ADVANCE", "BZ4E", "01", {.idle_pc = 0x0800FABE}},
    {"FFTA_USVER.", "AFXE", "01", {.idle_pc = 0x0800041E}},
    {"FINAL FIGHT", "AFFE", "08", {.idle_pc = 0x0800B428}},
    {"GOLDEN_SUN_B", "AGFE", "01", {.idle_pc = 0x08013542, .gate_pc = 0x030009AC}},
    {"GRADIUSGALAX", "AGAE", "A4", {.idle_pc = 0x08013844}},
    {"Golden_Sun_A", "AGSE", "01", {.gate_pc = 0x03007DAC}},
    {"M&D MAGICAL3", "BMQE", "08", {.idle_pc = 0x08016064}},
    {"M&M MAGICAL2", "AQME", "08", {.idle_pc = 0x0801D340}},
    {"MARIO&LUIGIU", "A88E", "01", {}},
    {"MARIOGOLFGBA", "BMGD", "01", {.idle_pc = 0x08014E0A, .gate_pc = 0x03000A30}},
    {"MARIOGOLFGBA", "BMGE", "01", {.idle_pc = 0x08014E0A, .gate_pc = 0x03000A30}},
    {"MARIOGOLFGBA", "BMGF", "01", {.idle_pc = 0x08014E0A, .gate_pc = 0x03000A30}},
    {"MARIOGOLFGBA", "BMGI", "01", {.idle_pc = 0x08014E0A, .gate_pc = 0x03000A30}},
    {"MARIOGOLFGBA", "BMGJ", "01", {.idle_pc = 0x08014E0A, .gate_pc = 0x03000A30}},
    {"MARIOGOLFGBA", "BMGP", "01", {.idle_pc = 0x08014E0A, .gate_pc = 0x03000A30}},
    {"MARIOGOLFGBA", "BMGS", "01", {.idle_pc = 0x08014E0A, .gate_pc = 0x03000A30}},
    {"MARIOGOLFGBA", "BMGU", "01", {.idle_pc = 0x08014E0A, .gate_pc = 0x03000A30}},
    {"MARIOPARTYEU", "B8MP", "01", {}},
    {"MARIOPARTYJA", "B8MJ", "01", {}},
    {"MARIOPARTYUS", "B8ME", "01", {}},
    {"MARIOVSDK", "BM5E", "01", {.idle_pc = 0x08033EEC}},
    {"MEGAMAN ZERO", "AZCE", "08", {.idle_pc = 0x080004EE}},
    {"MEGAMAN5_TC_", "BRKE", "08", {.idle_pc = 0x080003CA}},
    {"MEGAMAN5_TP_", "BRBE", "08", {.idle_pc = 0x080003CA}},
    {"MEGAMAN6_GXX", "BR5E", "08", {.idle_pc = 0x080003DA}},
    {"MEGAMANBN4BM", "B4BE", "08", {.idle_pc = 0x080003A6}},
    {"MEGAMANBN4RS", "B4WE", "08", {.idle_pc = 0x080003A6}},
    {"MEGAMANZERO2", "A62E", "08", {.idle_pc = 0x08000664}},
    {"MEGAMANZERO2", "A62E", "08", {.idle_pc = 0x08000664}},
    {"MEGAMANZERO3", "BZ3E", "08", {.idle_pc = 0x08001A08}},
    {"MEGAMANZERO3", "BZ3E", "08", {.idle_pc = 0x08001A08}},
    {"MEGAMANZERO4", "B4ZE", "08", {.idle_pc = 0x0800090C}},
    {"MEGAMANZERO4", "B4ZP", "08", {.idle_pc = 0x0800090C}},
    {"MEGAMAN_BN", "AREE", "08", {.idle_pc = 0x08000338}},
    {"MEGAMAN_EXE2", "AE2E", "08", {.idle_pc = 0x08000358}},
    {"MEGA_EXE3_BL", "A3XE", "08", {.idle_pc = 0x0800036C}},
    {"MEGA_EXE3_WH", "A6BE", "08", {.idle_pc = 0x0800036C}},
    {"METAL SLUG", "BSME", "B7", {.idle_pc = 0x08000298}},
    {"MONSRANCHERA", "AMFE", "9B", {.idle_pc = 0x0809F394}},
    {"MONSTERFORCE", "AM8E", "7D", {.idle_pc = 0x08000B00}},
    {"MONSTERRANC2", "A2QE", "9B", {.idle_pc = 0x081C7290}},
    {"NIGHTFIRE", "A7OE", "69", {.idle_pc = 0x080031D6}},
    {"NINJA COP", "ANXP", "A4", {}},
    {"NINJA FIVE 0", "ANXE", "A4", {}},
    {"PHANTASIA", "AN8E", "01", {}},
    {"PHANTASIA", "AN8J", "AF", {}},
    {"PHANTASIA", "AN8P", "01", {}},
    {"PINBALL CHAL", "APLP", "41", {.idle_pc = 0x080075A6}},
    {"PINBALL DEAD", "APDE", "78", {.idle_pc = 0x08000300}},
    {"POKE DUNGEON", "B24E", "01", {.flash_128k = true}},
    {"POKE DUNGEON", "B24J", "01", {.flash_128k = true}},
    {"POKEMON EMER", "BPED", "01", {.idle_pc = 0x080008CE, .flash_128k = true}},
    {"POKEMON EMER", "BPEE", "01", {.idle_pc = 0x080008CE, .flash_128k = true}},
    {"POKEMON EMER", "BPEF", "01", {.idle_pc = 0x080008CE, .flash_128k = true}},
    {"POKEMON EMER", "BPEI", "01", {.idle_pc = 0x080008CE, .flash_128k = true}},
    {"POKEMON EMER", "BPEJ", "01", {.idle_pc = 0x080008CE, .flash_128k = true}},
    {"POKEMON EMER", "BPES", "01", {.idle_pc = 0x080008CE, .flash_128k = true}},
    {"POKEMON FIRE", "BPRD", "01", {.idle_pc = 0x080008C6, .flash_128k = true}},
    {"POKEMON FIRE", "BPRE", "01", {.idle_pc = 0x080008C6, .flash_128k = true}},
    {"POKEMON FIRE", "BPRE", "01", {.idle_pc = 0x080008C6, .flash_128k = true}},
    {"POKEMON FIRE", "BPRI", "01", {.idle_pc = 0x080008C6, .flash_128k = true}},
    {"POKEMON FIRE", "BPRJ", "01", {.idle_pc = 0x080008B2, .flash_128k = true}},
    {"POKEMON FIRE", "BPRS", "01", {.idle_pc = 0x080008C6, .flash_128k = true}},
    {"POKEMON LEAF", "BPGD", "01", {.idle_pc = 0x080008B6, .flash_128k = true}},
    {"POKEMON LEAF", "BPGE", "01", {.idle_pc = 0x080008B2, .flash_128k = true}},
    {"POKEMON LEAF", "BPGF", "01", {.idle_pc = 0x080008B6, .flash_128k = true}},
    {"POKEMON LEAF", "BPGI", "01", {.idle_pc = 0x080008B6, .flash_128k = true}},
    {"POKEMON LEAF", "BPGS", "01", {.idle_pc = 0x080008B6, .flash_128k = true}},
    {"POKEMON RUBY", "AXVD", "01", {.flash_128k = true}},
    {"POKEMON RUBY", "AXVE", "01", {.flash_128k = true}},
    {"POKEMON RUBY", "AXVF", "01", {.flash_128k = true}},
    {"POKEMON RUBY", "AXVI", "01", {.flash_128k = true}},
    {"POKEMON RUBY", "AXVJ", "01", {.flash_128k = true}},
    {"POKEMON RUBY", "AXVS", "01", {.flash_128k = true}},
    {"POKEMON SAPP", "AXPD", "01", {.flash_128k = true}},
    {"POKEMON SAPP", "AXPD", "01", {.flash_128k = true}},
    {"POKEMON SAPP", "AXPE", "01", {.flash_128k = true}},
    {"POKEMON SAPP", "AXPE", "01", {.flash_128k = true}},
    {"POKEMON SAPP", "AXPF", "01", {.flash_128k = true}},
    {"POKEMON SAPP", "AXPI", "01", {.flash_128k = true}},
    {"POKEMON SAPP", "AXPJ", "01", {.flash_128k = true}},
    {"POKEMON SAPP", "AXPS", "01", {.flash_128k = true}},
    {"PRINCEPERSIA", "BPYE", "41", {.idle_pc = 0x0808FF3A}},
    {"PUZZLEFIGHT2", "AZ8E", "08", {.idle_pc = 0x08002B5E}},
    {"RAYMAN", "ARYE", "41", {.bios_patch_2c = true}},
    {"REBELSTAR", "BRLE", "AF", {.idle_pc = 0x0800041A}},
    {"RHYTHMTENGOK", "BRIJ", "01", {.idle_pc = 0x080013D4}},
    {"RIVERCRANSOM", "BDTE", "EB", {.idle_pc = 0x0800065A}},
    {"SENNENKAZOKU", "BKAJ", "01", {.flash_128k = true}},
    {"SHINING SOUL", "AHUE", "EB", {}},
    {"SHINING SOUL", "AHUJ", "8P", {}},
    {"SHINING SOUL", "AHUP", "8P", {}},
    {"SHININGSOUL2", "AU2E", "EB", {}},
    {"SHININGSOUL2", "AU2J", "8P", {}},
    {"SHININGSOUL2", "AU2P", "8P", {}},
    {"SPLINTERCELL", "AO4E", "41", {.idle_pc = 0x0807A0C4}},
    {"SUPER MARIOA", "AMZE", "01", {.idle_pc = 0x08001CF2}},
    {"SUPER MARIOB", "AA2E", "01", {.idle_pc = 0x08000534}},
    {"SUPER MARIOC", "A3AE", "01", {.idle_pc = 0x08002BA4}},
    {"SUPER MARIOD", "AX4E", "01", {.idle_pc = 0x08000732, .flash_128k = true}},
    {"SUPER MARIOD", "AX4J", "01", {.idle_pc = 0x08000732, .flash_128k = true}},
    {"SUPER MARIOD", "AX4P", "01", {.idle_pc = 0x08000732, .flash_128k = true}},
    {"TOM CLANCY'S", "BSLE", "41", {.idle_pc = 0x0807785E}},
    {"TRINGO", "BTJE", "4Z", {.idle_pc = 0x080009A4}},
    {"V-RALLY 3", "AVRP", "70", {.idle_pc = 0x080AA920}},
    {"VIRTKASPAROV", "AVKE", "60", {.idle_pc = 0x0800093A}},
    {"WARIOWAREINC", "AZWE", "01", {.idle_pc = 0x08000F66}},
    {"YU-GI-OH DDM", "AYDE", "A4", {.idle_pc = 0x0802CC6A}},
    {"YU-GI-OH!EDS", "AY5E", "A4", {.idle_pc = 0x08075D96}},
    {"YUGIOH DM7", "AY7E", "A4", {.idle_pc = 0x08003BD6}},
    {"YUGIOHWWE", "AYWE", "A4", {.idle_pc = 0x08089792}},
    {"YWCT2004USA", "BYWE", "A4", {.idle_pc = 0x080831DA}},
};

// Walks the table from the top and returns a copy of the settings. The three arguments must be
// zero-terminated and not null, because comparing them with a `string_view` measures their length
// first.
GameSettings settings_for(const char* title, const char* code, const char* maker)
{
    for (const GamedbRow& row : gamedb_rows) {
        // All three keys must be equal in full, and case counts: "GOLDEN_SUN_A" would not find the
        // row of "Golden_Sun_A", nor would a title still padded with spaces.
        if (row.title == title && row.game_code == code && row.maker_code == maker)
            return row.settings;
    }
    // A cartridge that is not listed ends up exactly like one whose row is `{}`: no idle branch,
    // no gate, the 64K flash ID and neither BIOS patch.
    return {};
}

} // namespace

void gamedb_apply(const char* title, const char* code, const char* maker)
{
    const GameSettings settings = settings_for(title, code, maker);

    // For "GOLDEN_SUN_B" with "AGFE" and "01" this becomes 0x08013542, the gate 0x030009AC and the
    // gate count 1. A cartridge without a row then sets them back to `NO_IDLE_BRANCH`, 0 and 0.
    idle_branch_pc = settings.idle_pc;
    gate_pc_list[0] = settings.gate_pc;
    gate_pc_count = settings.gate_pc ? 1 : 0;
    // Set whether or not the cartridge has flash memory, since the table does not say what kind of
    // backup it carries.
    backup_state.flash_device_id = settings.flash_128k ? FLASH_DEVICE_ID_128K : FLASH_DEVICE_ID_64K;
    // With the flag off, the byte becomes 0 instead of keeping what the BIOS image has there. For
    // "RAYMAN" the byte at 0x2C becomes 0x02 and this one 0.
    bios_area[0x39] = settings.bios_patch_39 ? 0xC0 : 0;
    bios_area[0x2C] = settings.bios_patch_2c ? 0x02 : 0;
}
