// What the file dialog shows of a folder.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct FolderEntry {
    enum Kind { Parent, Folder, File }; // in the order they are listed

    Kind kind;
    std::string name;
};

struct FolderListing {
    std::vector<FolderEntry> entries;
    bool readable = false;
};

// The way up, the folders, and the ordinary files that match the pattern. Letter case counts neither in
// matching nor in sorting.
FolderListing list_folder(const std::filesystem::path& folder, const std::string& pattern);
