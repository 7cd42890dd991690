// Objects known by handles. A handle is a serial number that is never used again, so a stale one finds
// nothing.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

template <class Handle, class Object>
class HandleTable {
public:
    // The table is never destroyed: the program's own static objects give up their handles at exit.
    static HandleTable& instance()
    {
        static HandleTable& table = *new HandleTable;
        return table;
    }

    Handle add(std::shared_ptr<Object> object)
    {
        const auto handle = reinterpret_cast<Handle>(++last_serial);
        objects[handle] = std::move(object);
        return handle;
    }

    std::shared_ptr<Object> find(Handle handle) const
    {
        const auto entry = objects.find(handle);
        return entry == objects.end() ? nullptr : entry->second;
    }

    void remove(Handle handle) { objects.erase(handle); }
    void clear() { objects.clear(); }

private:
    std::map<Handle, std::shared_ptr<Object>> objects;
    std::uintptr_t last_serial = 0;
};
