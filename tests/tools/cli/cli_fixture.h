/*
 * Gives each test its own directory, made before it and removed after it, and keeps the output of
 * the latest command for the test to inspect.
 */
#pragma once

// Runs vorelin-cli's commands in-process on files of a scratch directory of the test's own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/file_contents.h"
#include "tests/support/scratch_dir.h"
#include "tools/cli/cli.h"

namespace vorelin::testing {

class CliFixture : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = FreshScratchDir("vorelin-cli-"); }
    void TearDown() override { RemoveScratchDir(dir_); }

    std::string Write(const std::string& name, const std::string& text) const {
        // The temporary stream closes at the end of this statement, so the file is complete before
        // a command opens it.
        std::ofstream(dir_ / name, std::ios::binary) << text;
        return (dir_ / name).string();
    }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    static std::string Read(const std::string& path) { return FileContents(path); }

    // Returns the exit code. Both streams are emptied first, so read them before the next call.
    int Run(std::vector<std::string> args) {
        out_.str("");
        err_.str("");
        return RunCli(args, out_, err_);
    }

    std::filesystem::path dir_;
    std::ostringstream out_;
    std::ostringstream err_;
};

}  // namespace vorelin::testing
