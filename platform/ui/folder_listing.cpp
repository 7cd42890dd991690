/*
 * Gathers one folder's entries for display and sorts them. A folder that cannot be opened or read
 * to its end leaves readable false, with the entries found so far.
 */
#include "platform/ui/folder_listing.h"

#include <algorithm>
#include <fnmatch.h>
#include <strings.h>

namespace fs = std::filesystem;

namespace {

bool comes_before(const FolderEntry& a, const FolderEntry& b)
{
    if (a.kind != b.kind)
        return a.kind < b.kind;
    const int order = strcasecmp(a.name.c_str(), b.name.c_str());
    // Names that differ only in case are ordered by their exact characters, so the result does not
    // depend on the directory's own order.
    return order != 0 ? order < 0 : a.name < b.name;
}

} // namespace

FolderListing list_folder(const fs::path& folder, const std::string& pattern)
{
    FolderListing listing;
    // The root "/" has no relative part and so gets no way up.
    if (folder.has_relative_path())
        listing.entries.push_back({FolderEntry::Parent, ".."});

    std::error_code error;
    for (fs::directory_iterator entry(folder, error); !error && entry != end(entry); entry.increment(error)) {
        const std::string name = entry->path().filename();
        // Kept apart from error, so that an entry that cannot be examined is skipped without
        // ending the loop.
        std::error_code broken_link;
        if (entry->is_directory(broken_link))
            listing.entries.push_back({FolderEntry::Folder, name});
        else if (entry->is_regular_file(broken_link) &&
                 fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0)
            listing.entries.push_back({FolderEntry::File, name});
    }
    listing.readable = !error;
    std::ranges::sort(listing.entries, comes_before);
    return listing;
}
