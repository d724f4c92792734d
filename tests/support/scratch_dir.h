#pragma once

// A fresh directory for the files one test writes. Its name carries the process id, the test's
// name and a count, so that test runs from several build trees at the same time, and several
// directories of one test, keep apart.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace vorelin::testing {

inline std::filesystem::path FreshScratchDir(std::string_view prefix) {
    static std::atomic<int> made{0};
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(prefix) + std::to_string(::getpid()) + "_" +
                       (test ? std::string(test->name()) : std::string("outside")) + "_" +
                       std::to_string(made++);
    for (char& c : name) {
        if (c == '/')
            c = '_';  // parameterised tests are named "Name/0"
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Removes what a test left in a scratch directory, itself too, whatever its permissions.
inline void RemoveScratchDir(const std::filesystem::path& dir) {
    std::error_code ignored;
    std::filesystem::permissions(dir, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(dir, ignored);
}

}  // namespace vorelin::testing
