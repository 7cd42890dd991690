// Calls into the BIOS: `bios_call` makes any of them, and the usual ones have functions of their own.
#pragma once

#include "bios/abi.h"
#include "demo/runtime/cartridge.h"

// The call's number is encoded differently in the two instruction sets, so this is always Thumb code.
template <BiosCall call>
THUMB_CODE u32 bios_call(u32 first = 0, u32 second = 0, u32 third = 0, u32 fourth = 0)
{
    register u32 r0 asm("r0") = first;
    register u32 r1 asm("r1") = second;
    register u32 r2 asm("r2") = third;
    register u32 r3 asm("r3") = fourth;
    asm volatile("svc %[call]" : "+r"(r0), "+r"(r1), "+r"(r3) : "r"(r2), [call] "i"(call) : "memory");
    return r0;
}

// Sleeps until the next vertical blank; see `interrupts_start`.
inline void bios_wait_for_vblank()
{
    bios_call<BiosCall::VBlankIntrWait>();
}

// The matrix's four halfwords are written `stride` bytes apart.
inline void bios_obj_affine_set(const ObjAffineSource& source, volatile void* dest, u32 stride)
{
    bios_call<BiosCall::ObjAffineSet>(address_of(&source), address_of(dest), 1, stride);
}

inline void bios_lz77_to_vram(const void* packed, volatile void* dest)
{
    bios_call<BiosCall::Lz77UnCompVram>(address_of(packed), address_of(dest));
}
