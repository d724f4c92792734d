#pragma once

// A fresh directory for the files one test writes. Its name carries the process id and the
// test's name, so that test runs from several build trees at the same time keep apart.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>

namespace vorelin::testing {

inline std::filesystem::path FreshScratchDir(std::string_view prefix) {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        (std::string(prefix) + std::to_string(::getpid()) + "_" + test->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace vorelin::testing
