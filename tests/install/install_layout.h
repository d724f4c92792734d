/*
 * Holds a single table of installed paths, inline so that all files including it share one array.
 */
#pragma once

// What an install puts where, relative to its prefix.

#include <array>
#include <string_view>

namespace vorelin::testing {

// Keep the count in step with the list: too many entries fail to compile, but too few leave empty
// paths at the end.
inline constexpr std::array<std::string_view, 15> kInstalledFiles = {
    "bin/vorelin",
    "bin/vorelin-cli",
    "bin/vorelin-replay",
    "share/vorelin/vorelin.hlp",
    "share/vorelin/vorelin-en.hlp",
    "share/vorelin/examples/feedback.mod",
    "share/vorelin/examples/loops.mod",
    "share/vorelin/examples/parallel.mod",
    "share/vorelin/examples/servo.mod",
    "share/vorelin/examples/second.mod",
    "share/applications/vorelin.desktop",
    "share/icons/hicolor/scalable/apps/vorelin.svg",
    "share/man/man1/vorelin.1.gz",
    "share/man/man1/vorelin-cli.1.gz",
    "share/man/man1/vorelin-replay.1.gz",
};

}  // namespace vorelin::testing
