// The best score, kept in the cartridge's battery-backed memory.
#pragma once

#include "core/types.h"

// 0 if none has been stored.
u32 best_score_load();
void best_score_store(u32 score);
