/*
 * Packs plain bytes into the formats that the BIOS can unpack, as input for tests. Each packer
 * starts with a header word holding the type and the unpacked size, then appends its own body. The
 * LZ77 and run-length packers both find repetition through repeated(). The Huffman packer splits
 * the bytes into symbols, builds a tree from their counts, writes the tree, and then writes the
 * symbols as paths through it.
 */
#include "tests/bios/packers.h"

#include <deque>
#include <map>

namespace {

void append_word(Bytes& bytes, u32 word)
{
    for (u32 low = 0; low < 32; low += 8)
        bytes.push_back(word >> low);
}

Bytes header(u8 type, const Bytes& plain)
{
    Bytes bytes;
    // 300 bytes of type 0x10 give the word 0x00012C10, stored low byte first as 10 2C 01 00.
    append_word(bytes, plain.size() << 8 | type);
    return bytes;
}

// How many bytes from `at` on repeat those `distance` before them.
u32 repeated(const Bytes& plain, u32 at, u32 distance, u32 limit)
{
    // `distance` must not exceed `at`. It may be shorter than the result, as the repeat can
    // overlap itself: in five equal bytes, position 1 at distance 1 repeats 4.
    u32 length = 0;
    while (length < limit && at + length < plain.size() &&
           plain[at + length] == plain[at + length - distance])
        length++;
    return length;
}

// A leaf has no children and an inner node has two; the symbol matters only in a leaf.
struct Node {
    u8 symbol = 0;
    std::vector<Node> children;
};

Node huffman_tree(const Bytes& symbols)
{
    std::map<u8, u32> counts;
    for (u8 symbol : symbols)
        counts[symbol]++;
    std::multimap<u32, Node> forest;
    for (const auto& [symbol, count] : counts)
        forest.insert({count, {symbol, {}}});
    while (forest.size() > 1) {
        // The two rarest nodes are joined, so rare symbols end up with longer paths. Counts of 5,
        // 1 and 2 first join 1 and 2 into 3, then 3 and 5. There must be at least one symbol to
        // start from.
        const auto a = forest.extract(forest.begin()), b = forest.extract(forest.begin());
        forest.insert({a.key() + b.key(), {0, {a.mapped(), b.mapped()}}});
    }
    return forest.begin()->second;
}

using Code = std::vector<bool>;

// Writes the tree level by level, behind its size, and returns each symbol's path in it.
std::map<u8, Code> append_tree(Bytes& out, const Node& root)
{
    const u32 size_at = out.size();
    out.push_back(0);

    std::map<u8, Code> codes;
    std::deque<std::pair<const Node*, Code>> waiting = {{&root, {}}};
    for (; !waiting.empty(); waiting.pop_front()) {
        const auto [node, code] = waiting.front();
        if (node->children.empty()) {
            codes[node->symbol] = code;
            out.push_back(node->symbol);
            continue;
        }
        // The children will land behind this node and all those still waiting, at out.size() +
        // waiting.size(). The entry holds the distance to them in pairs of bytes: a root at 5 with
        // children at 6 gives 6 / 2 - 5 / 2 - 1 = 0.
        u32 entry = (out.size() + waiting.size()) / 2 - out.size() / 2 - 1;
        for (const bool branch : {false, true}) {
            waiting.push_back({&node->children[branch], code});
            waiting.back().second.push_back(branch);
            // The top two bits tell the unpacker that a child is a symbol and not another node.
            if (node->children[branch].children.empty())
                entry |= branch ? 0x40 : 0x80;
        }
        out.push_back(entry);
    }

    // The padding keeps the bit stream that follows on a word boundary. The size counts pairs less
    // one: a tree padded to 4 bytes stores 4 / 2 - 1 = 1.
    out.resize((out.size() + 3) / 4 * 4);
    out[size_at] = (out.size() - size_at) / 2 - 1;
    return codes;
}

} // namespace

Bytes pack_lz77(const Bytes& plain)
{
    Bytes out = header(0x10, plain);
    u32 flags_at = 0;
    for (u32 at = 0, item = 0; at < plain.size(); item++) {
        // Every eight items share a flag byte written ahead of them. Its place is remembered,
        // because its bits are known only as the items follow.
        if (item % 8 == 0) {
            flags_at = out.size();
            out.push_back(0);
        }
        u32 best_length = 0, best_distance = 0;
        for (u32 distance = 1; distance <= std::min(at, 4096u) && best_length < 18; distance++) {
            // Only a longer match replaces the best one, so the nearest of equal matches wins.
            if (const u32 length = repeated(plain, at, distance, 18); length > best_length) {
                best_length = length;
                best_distance = distance;
            }
        }
        // A reference costs two bytes, so it pays only from three bytes on.
        if (best_length < 3) {
            out.push_back(plain[at++]);
            continue;
        }
        out[flags_at] |= 0x80 >> item % 8;
        // Four bits hold the length less 3 and twelve the distance less 1, hence the limits of 18
        // and 4096. Length 10 at distance 300 becomes 0x71, 0x2B.
        out.push_back((best_length - 3) << 4 | (best_distance - 1) >> 8);
        out.push_back(best_distance - 1);
        at += best_length;
    }
    return out;
}

Bytes pack_run_lengths(const Bytes& plain)
{
    Bytes out = header(0x30, plain);
    // The limit makes the longest run 130, whose stored length of 127 just fits below the top bit.
    const auto run_at = [&](u32 at) { return 1 + repeated(plain, at + 1, 1, 129); };
    for (u32 at = 0; at < plain.size();) {
        if (const u32 run = run_at(at); run >= 3) {
            out.push_back(0x80 | (run - 3));
            out.push_back(plain[at]);
            at += run;
            continue;
        }
        u32 count = 1;
        // Literal bytes stop where a run worth packing begins, or at 128, so that the stored count
        // less one leaves the top bit clear.
        while (count < 128 && at + count < plain.size() && run_at(at + count) < 3)
            count++;
        out.push_back(count - 1);
        while (count--)
            out.push_back(plain[at++]);
    }
    return out;
}

Bytes pack_differences(const Bytes& plain, u32 unit_bytes)
{
    Bytes out = header(0x80 | unit_bytes, plain);
    u32 previous = 0;
    for (u32 at = 0; at < plain.size(); at += unit_bytes) {
        const u32 unit = unit_bytes == 1 ? plain[at] : halfword_at(&plain[at]);
        for (u32 i = 0; i < unit_bytes; i++)
            out.push_back((unit - previous) >> 8 * i);
        previous = unit;
    }
    return out;
}

Bytes pack_huffman(const Bytes& plain, u32 symbol_bits)
{
    Bytes symbols;
    // The low bits of a byte come first: 0x3A in 4-bit symbols is 0xA, then 3.
    for (u8 byte : plain)
        for (u32 low = 0; low < 8; low += symbol_bits)
            symbols.push_back(bits(byte, low, symbol_bits));

    Bytes out = header(0x20 | symbol_bits, plain);
    const std::map<u8, Code> codes = append_tree(out, huffman_tree(symbols));
    u32 word = 0, filled = 0;
    for (u8 symbol : symbols) {
        for (const bool branch : codes.at(symbol)) {
            // Bits enter from the right, so the earliest ends up at the top of its word. Old bits
            // are pushed out by the next 32, and `word` needs no reset.
            word = word << 1 | branch;
            if (++filled % 32 == 0)
                append_word(out, word);
        }
    }
    // The last bits are moved up to the top of their word: 5 left over are shifted by 27.
    if (filled % 32)
        append_word(out, word << (32 - filled % 32));
    return out;
}
