/*
 * Gives tests a scratch folder and moves whole files in and out. Bytes travel through the text
 * functions, which open files in binary mode so that nothing is converted. A failure is reported
 * without stopping the test, and a file that cannot be opened reads as empty.
 */
#include "tests/support/files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

TempDir::TempDir() : folder(testing::TempDir() + "kestrel-XXXXXX")
{
    // `mkdtemp` writes the chosen letters over the X's in place, so `folder` then holds the real
    // path.
    EXPECT_TRUE(mkdtemp(folder.data())) << folder;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string TempDir::file(std::string_view name) const
{
    return folder + '/' + std::string(name);
}

bool file_exists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

std::string read_text(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file) << "cannot read " << path;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

Bytes read_file(const std::string& path)
{
    const std::string text = read_text(path);
    return {text.begin(), text.end()};
}

void write_text(const std::string& path, std::string_view text)
{
    std::ofstream file(path, std::ios::binary);
    // The flush brings a failed write, such as on a full disk, into the check.
    EXPECT_TRUE(file << text << std::flush) << "cannot write " << path;
}

void append_text(const std::string& path, std::string_view text)
{
    std::ofstream file(path, std::ios::binary | std::ios::app);
    EXPECT_TRUE(file << text << std::flush) << "cannot write " << path;
}

void write_file(const std::string& path, const Bytes& bytes)
{
    write_text(path, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}
