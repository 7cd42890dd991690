/*
 * Defines the numbered functions that the tables in Pieces point to, each with piece_body inlined
 * under its own number. The family passed to piece_body keeps nested calls within the same family,
 * and so in the same kind of memory. A table of `count` pieces needs the numbers 0 to `count` - 1
 * defined here.
 */
#include "tools/bench/guests/sprawl.h"

#include "demo/runtime/cartridge.h"

// The pieces of both families: 2,000 of external work RAM and 60 of internal work RAM.
#define THUMB_PIECE(n)                                                                                       \
    template <>                                                                                              \
    EWRAM_CODE u32 sprawl::thumb_piece<n>(u32 value, u32 depth)                                              \
    {                                                                                                        \
        return piece_body<n, ThumbFamily>(value, depth);                                                     \
    }
#define ARM_PIECE(n)                                                                                         \
    template <>                                                                                              \
    IWRAM_CODE ARM_CODE u32 sprawl::arm_piece<n>(u32 value, u32 depth)                                       \
    {                                                                                                        \
        return piece_body<n, ArmFamily>(value, depth);                                                       \
    }

// In rising order, piece n / 2 is specialised before piece n calls it: 1500 calls 750, which calls
// 375. Piece 0 calls itself, and `depth` ends that.
SPRAWL_THOUSAND(THUMB_PIECE, 0)
SPRAWL_THOUSAND(THUMB_PIECE, 1000)

SPRAWL_TEN(ARM_PIECE, 0)
SPRAWL_TEN(ARM_PIECE, 10)
SPRAWL_TEN(ARM_PIECE, 20)
SPRAWL_TEN(ARM_PIECE, 30)
SPRAWL_TEN(ARM_PIECE, 40)
SPRAWL_TEN(ARM_PIECE, 50)
