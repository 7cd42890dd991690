// How a unit describes its section of a save state: one function that lists the fields in file order. The
// same list is walked to save, to check a file without touching the machine, and to load it.
//
//     void counter_state_fields(StateFields& state)
//     {
//         state.field(counter_history);
//         state.require(state.field(counter) < COUNTER_LIMIT);
//     }
#pragma once

#include "core/types.h"

#include <cstring>
#include <type_traits>

class StateFields {
public:
    enum class Purpose { Save, Check, Load };

    StateFields(Purpose purpose, u8* image) : purpose(purpose), state_cursor(image) {}

    // Raw bytes. Returns where they lie in the file's image, which may be at any alignment.
    const u8* block(void* data, u32 size)
    {
        u8* const image = state_cursor;
        if (purpose == Purpose::Save)
            std::memcpy(image, data, size);
        else if (purpose == Purpose::Load)
            std::memcpy(data, image, size);
        state_cursor += size;
        return image;
    }

    // A number or a record. Returns its value in the file.
    template <class T>
    requires(!std::is_array_v<T>) T field(T& value) { return read<T>(block(&value, sizeof value)); }

    template <class T, u32 count>
    const u8* field(T (&values)[count])
    {
        return block(values, sizeof values);
    }

    // One value out of a block's image.
    template <class T>
    static T read(const u8* image)
    {
        T value;
        std::memcpy(&value, image, sizeof value);
        return value;
    }

    // The file is refused unless the condition holds.
    void require(bool condition) { valid &= condition; }

    bool is_valid() const { return valid; }

private:
    Purpose purpose;
    u8* state_cursor;
    bool valid = true;
};
