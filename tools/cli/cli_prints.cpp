/*
 * Turns a saved printer byte stream into pictures: the bytes are laid out as one continuous paper,
 * the paper is cut into sheets, and each sheet becomes a PNG before one PDF of all sheets is
 * written. Nothing is created on disk until the input has been read and its sheet count accepted.
 * A path goes to out only once its file has been written.
 */
#include "tools/cli/cli_prints.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>
#include <vector>

#include "host/paper_pdf.h"
#include "host/paper_png.h"
#include "host/printer_paper.h"
#include "tools/cli/cli.h"
#include "tools/cli/cli_model.h"

namespace vorelin {

int PrintSheets(const std::string& stream, const std::string& dir, std::ostream& out,
                std::ostream& err) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(stream, error)) {
        FileError(err, stream, "cannot be read");
        return kCliFileError;
    }
    std::ifstream in(stream, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                    std::istreambuf_iterator<char>()};
    if (in.bad()) {
        FileError(err, stream, "cannot be read");
        return kCliFileError;
    }
    const PrintedPaper paper = LayOutPaper(bytes);
    const std::vector<PaperSlice> sheets = CutIntoSheets(paper);
    if (sheets.size() > static_cast<std::size_t>(kMaxPrintedSheets)) {
        FileError(err, stream, "prints more than " + std::to_string(kMaxPrintedSheets) + " pages");
        return kCliRefused;
    }
    const std::filesystem::path target(dir);
    std::filesystem::create_directories(target, error);
    // The outcome of create_directories is not looked at: a directory that already exists is fine,
    // and this test alone decides.
    if (!std::filesystem::is_directory(target, error)) {
        FileError(err, dir, "cannot be made a directory");
        return kCliFileError;
    }
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        char name[32];
        // Names count from 1, so sheet 0 becomes page-001.png.
        std::snprintf(name, sizeof name, "page-%03zu.png", i + 1);
        const std::filesystem::path page = target / name;
        if (!WriteBitmapPng(DrawSheet(paper, sheets[i]), page)) {
            // The first failure ends the run; pages written before it stay on disk and are already
            // listed.
            FileError(err, page.string(), "cannot be written");
            return kCliFileError;
        }
        out << page.string() << '\n';
    }
    const std::filesystem::path pdf = target / "prints.pdf";
    if (!WriteSheetsPdf(paper, sheets, pdf)) {
        FileError(err, pdf.string(), "cannot be written");
        return kCliFileError;
    }
    out << pdf.string() << '\n';
    return kCliOk;
}

}  // namespace vorelin
