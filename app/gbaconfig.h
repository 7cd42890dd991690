// The user's settings, and their file: one "key=value" line each.
#pragma once

#include "lib/filebase.h"

#include <string>

// Values of `screen_dir`.
constexpr int DIR_UPRIGHT = 1;
constexpr int DIR_TURNED_LEFT = 2;
constexpr int DIR_TURNED_RIGHT = 4;

// Values of `scale`. Any other works as SCALE_NONE.
constexpr int SCALE_NONE = 1;
constexpr int SCALE_DOUBLE = 2;
constexpr int SCALE_STRETCH = 3;
constexpr int SCALE_FIT = 4;

constexpr int FRAME_SKIP_MAX = 10;

class CGbaConfig {
public:
    // The file may have been edited, so a field can hold any value.
    int screen_dir;
    int show_screen_pad;
    int vk_up;
    int vk_down;
    int vk_left;
    int vk_right;
    int vk_a;
    int vk_b;
    int vk_l;
    int vk_r;
    int vk_select;
    int vk_start;
    int vk_save1;
    int vk_load1;
    int auto_a;
    int auto_b;
    int frame_skip; // one frame in this many is drawn
    int vk_switch;  // pauses and resumes
    int scale;
    int delay_per_frame; // message-pump passes after each frame
    int use_2xsai;
    int use_kb_hook;
    int sound_on;

    CGbaConfig() { Init(); }
    virtual ~CGbaConfig() { Destroy(); }

    int Init() { return SetDefault(); }
    int Destroy() { return SetDefault(); }
    int SetDefault();

    int Copy(const CGbaConfig* p);
    int IsDifferent(const CGbaConfig* p) const;

    // `screen_dir` and `frame_skip` as they take effect: a value out of range works as the default.
    int Direction() const;
    int FrameSkip() const;

    // A setting whose key is missing keeps its value.
    int Load(CFileBase* file);
    int LoadConfig(const char* fn);

    int Save(CFileBase* file) const;
    // A failure leaves the old file whole, and says why in `failure`.
    int SaveConfig(const char* fn, std::string& failure) const;
};

// The live settings, and the settings as the file has them.
extern CGbaConfig g_config;
extern CGbaConfig g_saved_config;
