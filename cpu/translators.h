// The two translators. Each scans its block and writes the host code, or returns false when that passes the
// limit of the cache.
#pragma once

#include "cpu/block.h"

bool translate_arm_block(Block& block);
bool translate_thumb_block(Block& block);
