// `cpack -G DEB`: a Debian package holding what the install holds, under /usr, that declares
// the libraries the programs need.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/e2e_support.h"
#include "tests/install/install_layout.h"

namespace vorelin {
namespace {

namespace fs = std::filesystem;
using e2e::RunBinary;
using e2e::RunResult;

TEST(PackageTest, DebianPackageHoldsTheInstallAndItsDependencies) {
    // The package is written to a directory of its own, so a .deb left by an earlier run cannot be
    // picked up below.
    const e2e::Workspace out;
    const RunResult pack =
        RunBinary(VORELIN_CPACK,
                  {"-G", "DEB", "--config", std::string(VORELIN_BUILD_DIR) + "/CPackConfig.cmake",
                   "-B", out.Dir().string()});
    ASSERT_EQ(pack.exitCode, 0) << pack.out << pack.err;
    // The package is found by its extension, so the test does not depend on how the file is named.
    fs::path package;
    for (const auto& entry : fs::directory_iterator(out.Dir()))
        if (entry.path().extension() == ".deb")
            package = entry.path();
    ASSERT_FALSE(package.empty()) << pack.out;

    // Asked for two fields, dpkg-deb puts the field name before each value; the check for
    // "Package: vorelin" relies on that.
    const RunResult fields =
        RunBinary("/usr/bin/dpkg-deb", {"--field", package.string(), "Package", "Depends"});
    ASSERT_EQ(fields.exitCode, 0) << fields.err;
    EXPECT_NE(fields.out.find("Package: vorelin\n"), std::string::npos) << fields.out;
    // Only the name is searched for, so a version bound after it does not matter.
    for (std::string_view library : {"libsdl2-2.0-0", "libpng16-16", "libc6", "libstdc++6"})
        EXPECT_NE(fields.out.find(library), std::string::npos) << fields.out;

    const RunResult contents = RunBinary("/usr/bin/dpkg-deb", {"--contents", package.string()});
    ASSERT_EQ(contents.exitCode, 0) << contents.err;
    // The line feed ends the path: without it, bin/vorelin would be satisfied by bin/vorelin-cli.
    for (std::string_view file : testing::kInstalledFiles)
        EXPECT_NE(contents.out.find("./usr/" + std::string(file) + "\n"), std::string::npos)
            << file << "\n"
            << contents.out;
}

}  // namespace
}  // namespace vorelin
