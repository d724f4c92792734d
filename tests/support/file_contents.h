#pragma once

// What a file holds, read whole, for tests that compare files byte for byte.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vorelin::testing {

// The file's bytes in a string; empty when it is missing or cannot be read.
inline std::string FileContents(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace vorelin::testing
