/*
 * Lays a printer byte stream out as paper, cuts it into sheets and writes each sheet as a PNG,
 * then all of them as one PDF. The stream is read and the sheets are counted before the target
 * directory is touched, so a refusal up to there leaves nothing on disk. Each path goes to out
 * only after its file is written, so the list names finished files even when a later one fails.
 */
#include "tools/cli/cli_prints.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "host/paper_pdf.h"
#include "host/paper_png.h"
#include "host/printer_paper.h"
#include "tools/cli/cli.h"
#include "tools/cli/cli_model.h"

namespace vorelin {

namespace {

// Whether the directory holds a page-NNN.png or prints.pdf.
bool HoldsPrints(const std::filesystem::path& dir) {
    std::error_code error;
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name == "prints.pdf" || (name.starts_with("page-") && name.ends_with(".png")))
            return true;
    }
    return false;
}

}  // namespace

int PrintSheets(const std::string& stream, const std::string& dir, std::ostream& out,
                std::ostream& err) {
    std::error_code error;
    // Only a regular file goes on, so a directory or a pipe is turned away before it is opened.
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
    // create_directories returns false for a directory that already exists, so success is judged
    // by whether a directory is there now.
    if (!std::filesystem::is_directory(target, error)) {
        FileError(err, dir, "cannot be made a directory");
        return kCliFileError;
    }
    // Pages of an earlier run would stand among this run's and pass for them: such a directory
    // is refused rather than mixed or emptied.
    if (HoldsPrints(target)) {
        FileError(err, dir, "holds pages printed before; name a new or empty directory");
        return kCliFileError;
    }
    for (std::size_t i = 0; i < sheets.size(); ++i) {
        char name[32];
        // Sheets are indexed from 0 and named from 1: i = 0 gives page-001.png. The limit of 999
        // keeps the numbers at three digits, so the names sort in page order.
        std::snprintf(name, sizeof name, "page-%03zu.png", i + 1);
        const std::filesystem::path page = target / name;
        if (!WriteBitmapPng(DrawSheet(paper, sheets[i]), page)) {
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
