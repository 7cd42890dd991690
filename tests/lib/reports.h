// Catches what the library reports, for as long as one of these objects exists.
#pragma once

#include "lib/diag.h"

#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

using Texts = std::vector<std::string>;

class DebugLog {
public:
    DebugLog()
    {
        texts.clear();
        g_debug_callback = [](const char* text) {
            texts.push_back(text);
            return 0;
        };
    }
    ~DebugLog() { g_debug_callback = nullptr; }

    // The texts since the last call.
    Texts take() { return std::exchange(texts, {}); }

    // The same, with each failed check reduced to its condition.
    Texts failed_checks()
    {
        Texts checks = take();
        for (std::string& text : checks) {
            const size_t start = text.find('"') + 1;
            text = text.substr(start, text.rfind('"') - start);
        }
        return checks;
    }

private:
    static inline Texts texts;
};

class AllocationTrace {
public:
    AllocationTrace() { g_trace_file = open_memstream(&buffer, &length); }
    ~AllocationTrace()
    {
        fclose(std::exchange(g_trace_file, nullptr));
        free(buffer);
    }

    std::string text()
    {
        fflush(g_trace_file);
        return {buffer, length};
    }

    int allocations_of(const std::string& type_name) { return count("obj = " + type_name + "\r\n"); }
    int live_blocks() { return count("alloc: ") - count("free: "); }

private:
    int count(const std::string& part)
    {
        const std::string all = text();
        int found = 0;
        for (size_t at = all.find(part); at != all.npos; at = all.find(part, at + 1))
            ++found;
        return found;
    }

    char* buffer = nullptr;
    size_t length = 0;
};
