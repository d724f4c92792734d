/*
 * Checks an uploaded file by parsing it, then stores it in the library directory under a name
 * derived from its own. The extension picks the reader: macro and model files go through a scratch
 * file, and any other name is parsed as text straight from memory. A model is saved anew from its
 * parsed form, whereas a macro's bytes are written as they came. Each way out of the upload
 * returns one line for the page.
 */
#include "host/web/uploads.h"

#include <cctype>
#include <fstream>
#include <optional>
#include <system_error>

#include "core/library_files.h"
#include "core/model_backup.h"
#include "core/state.h"
#include "core/structure_file.h"
#include "core/text_model.h"

namespace vorelin {

namespace fs = std::filesystem;

namespace {

// The page's lines about an upload. They are UTF-8 for the page, not the screen's code page.
struct UploadTexts {
    const char* notMacro;
    const char* notModel;
    const char* line;
    const char* notWritten;
    const char* stored;
};

// The tables are static, so the reference outlives the call; any language but English gets the
// Russian lines.
const UploadTexts& UploadTextsIn(Language language) {
    static constexpr UploadTexts kRussian{": не файл макроблока (42 числа)", ": не файл модели",
                                          ", строка ", ": не записан", "В библиотеке: "};
    static constexpr UploadTexts kEnglish{": not a macro file (42 numbers)", ": not a model file",
                                          ", line ", ": not written", "In the library: "};
    return language == Language::English ? kEnglish : kRussian;
}

constexpr std::size_t kStemLength = 8;

// The result keeps the dot and has the same length as the extension in the name, which
// LibraryNameForUpload relies on to cut the stem: "A.B.MOD" gives ".mod".
std::string LowerExtension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return {};
    std::string extension(name.substr(dot));
    // The cast is needed because std::tolower is undefined for negative values, which bytes of
    // UTF-8 letters are where char is signed.
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension;
}

// Writes the bytes to a scratch file beside the library, for the file readers that take a path.
class ScratchFile {
  public:
    // The file name is fixed, so only one of these may live in a directory at a time; the helpers
    // below each hold theirs for a single call.
    ScratchFile(const fs::path& dir, std::span<const std::uint8_t> bytes)
        : path_(dir / ".upload.tmp") {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings a failed open or write to light before a reader is given the path.
        written_ = static_cast<bool>(out.flush());
    }
    ~ScratchFile() {
        // The overload with an error code keeps a failed removal from throwing out of the
        // destructor.
        std::error_code error;
        fs::remove(path_, error);
    }
    // A copy would delete the file while the other object still names it.
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;
    const fs::path& Path() const { return path_; }
    bool Written() const { return written_; }

  private:
    fs::path path_;
    bool written_ = false;
};

std::optional<SchemeModel> ReadModelBytes(const fs::path& dir,
                                          std::span<const std::uint8_t> bytes) {
    const ScratchFile scratch(dir, bytes);
    SchemeModel model{};
    if (!scratch.Written() || LoadStructure(model, scratch.Path()) != LoadStatus::Loaded)
        return std::nullopt;
    return model;
}

// Loads the macro into block 1 of a throwaway model; only the load status matters.
bool IsMacroFile(const fs::path& dir, std::span<const std::uint8_t> bytes) {
    const ScratchFile scratch(dir, bytes);
    SchemeModel model{};
    return scratch.Written() && LoadMacroIntoBlock(model, 1, scratch.Path()) == LoadStatus::Loaded;
}

// Writes beside the target and renames at the end, so the target is not touched while the bytes
// are still being written.
bool WriteBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
    const fs::path partial = fs::path(path) += ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out.flush())
            return false;
    }
    std::error_code error;
    fs::rename(partial, path, error);
    if (error)
        fs::remove(partial, error);
    return !error;
}

}  // namespace

// For example, "My Model-1.MOD" becomes "mymodel-.mod": the space is dropped and the eighth
// character kept is the hyphen.
std::string LibraryNameForUpload(std::string_view uploadName) {
    const std::size_t slash = uploadName.find_last_of("/\\");
    if (slash != std::string_view::npos)
        uploadName.remove_prefix(slash + 1);
    const std::string extension = LowerExtension(uploadName);
    const std::string_view stem = uploadName.substr(0, uploadName.size() - extension.size());
    std::string name;
    for (const char c : stem) {
        const auto byte = static_cast<unsigned char>(c);
        if (name.size() == kStemLength)
            break;
        // Bytes of 0x80 and up are dropped, so a stem wholly in Cyrillic leaves nothing and falls
        // back to "model".
        if (byte < 0x80 && (std::isalnum(byte) != 0 || c == '_' || c == '-'))
            name += static_cast<char>(std::tolower(byte));
    }
    if (name.empty())
        name = "model";
    const LibraryKind kind = extension == ".mac" ? LibraryKind::Macros : LibraryKind::Models;
    return name + std::string(LibraryExtension(kind));
}

std::string StoreUpload(const fs::path& dir, std::string_view uploadName,
                        std::span<const std::uint8_t> bytes, Language language) {
    const UploadTexts& texts = UploadTextsIn(language);
    const std::string name = LibraryNameForUpload(uploadName);
    const std::string extension = LowerExtension(uploadName);
    const fs::path target = dir / name;
    const std::string shownName(uploadName);

    // Stays empty for a macro, which is how the write at the end knows to store the raw bytes.
    std::optional<SchemeModel> model;
    if (extension == ".mac") {
        if (!IsMacroFile(dir, bytes))
            return shownName + texts.notMacro;
    } else if (extension == ".mod" || extension == ".str") {
        model = ReadModelBytes(dir, bytes);
        if (!model)
            return shownName + texts.notModel;
    } else {
        const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        TextModelResult parsed = ParseTextModel(text);
        if (!parsed.model) {
            return shownName + texts.line + std::to_string(parsed.errorLine) + ": " + parsed.error;
        }
        model = std::move(parsed.model);
    }
    // Comes after the checks, so a rejected upload leaves the library's file of that name alone,
    // and a failure here stops before the new file is written.
    if (!KeepOverwrittenFile(target))
        return name + texts.notWritten;
    const bool stored = model ? SaveStructure(*model, target) : WriteBytes(target, bytes);
    if (!stored)
        return name + texts.notWritten;
    return texts.stored + name;
}

}  // namespace vorelin
