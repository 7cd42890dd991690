// Our own BIOS, built from the guest code in this folder.
#pragma once

#include "core/hardware.h"

extern "C" const u8 bios_image[BIOS_SIZE];
