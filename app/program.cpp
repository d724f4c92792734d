#include "app/program.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <system_error>

#include "app/share_folder.h"
#include "core/file_io.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/structure_file.h"
#include "screens/analysis/analysis_screens.h"
#include "screens/model_editor/model_editor.h"
#include "screens/screen_context.h"
#include "screens/title_screen.h"
#include "screens/widgets/message_panel.h"

namespace vorelin {

namespace {

inline constexpr int kMenuMessageShift = 80;

// What start-up found in vorelin.str.
struct StartOutcome {
    // A file that could not be read stays as it is: it is neither replaced nor put aside.
    bool keepStructureFile = false;
    FileFault reason = FileFault::None;
};

StartOutcome StartUp(State& state, const std::filesystem::path& structureFile) {
    InitialiseState(state);
    state.model.InputNode = 0;
    state.model.OutputNode = 0;
    FileFault reason = FileFault::None;
    const LoadStatus status = LoadStructure(state.model, structureFile, &reason);
    if (status == LoadStatus::Malformed) {
        // A refused file leaves the model empty and the program runs on. The exit saves the
        // model over vorelin.str, so the refused file is first put aside where the person can
        // find it, beside any put aside before.
        std::filesystem::path refused = structureFile;
        refused += kRefusedSuffix;
        std::filesystem::path given;
        if (RenameAside(structureFile, refused, given) != FileFault::None)
            return {true, FileFault::Other};
    }
    if (status == LoadStatus::Unreadable && reason != FileFault::NotFound)
        return {true, reason};
    return {};
}

// The main menu lists the analysis screens in their own order, after the model editor.
AnalysisScreen AnalysisScreenOf(MainMenuItem choice) {
    return static_cast<AnalysisScreen>(static_cast<int>(choice) -
                                       static_cast<int>(MainMenuItem::ModelEditor));
}

// The exit's save: false when vorelin.str could not be written.
bool SaveAtExit(ScreenContext& ctx, const std::filesystem::path& structureFile,
                bool keepStructureFile, FileFault& error) {
    if (keepStructureFile) {
        error = FileFault::None;
        return false;
    }
    error = SaveStructure(ctx.state.model, structureFile).error;
    return error == FileFault::None;
}

// Returns when the person chooses "Выход" and the model is saved (or was not to be saved).
void MainLoop(ScreenContext& ctx, const std::filesystem::path& structureFile,
              bool keepStructureFile) {
    ScreenState& screen = ctx.screen;
    for (;;) {
        const MainMenuItem choice =
            MainMenu(ctx, screen.MainMenuDrawn ? MainMenuMode::KeysOnly : MainMenuMode::DrawAndRun);
        if (choice == MainMenuItem::Exit) {
            FileFault error = FileFault::None;
            if (SaveAtExit(ctx, structureFile, keepStructureFile, error) || keepStructureFile)
                return;
            // The model stays in memory, and the menu with it, for another way to keep it.
            screen.SaveFailed = true;
            ShowMessageAndWait(ctx, MessageId::FileNotWritten, kMenuMessageShift,
                               FileFailureDetail(kStructureFileName, error, ctx.language));
            SetWriteMode(ctx.gfx, WriteMode::Xor);
            continue;
        }
        if (choice == MainMenuItem::ModelEditor) {
            ModelEditor(ctx, EditorRequest{});
        } else if (!ctx.state.Transformed) {
            ShowMessageAndWait(ctx, MessageId::ModelNotTransformed, kMenuMessageShift);
        } else {
            RunAnalysisScreen(ctx, AnalysisScreenOf(choice));
        }
        screen.MainMenuDrawn = true;
        SetWriteMode(ctx.gfx, WriteMode::Xor);
    }
}

}  // namespace

int RunProgram(GraphicsKernel& gfx, Host& host, const std::filesystem::path& workDir,
               const std::filesystem::path& shareFolder, Language language) {
    const std::filesystem::path structureFile = workDir / kStructureFileName;
    OfferExampleModels(workDir, shareFolder);
    auto state = std::make_unique<State>();
    const StartOutcome start = StartUp(*state, structureFile);

    OpenGraphics(gfx, 1);
    ShowPage(gfx, 1);
    ScreenContext ctx{*state, gfx, host, workDir, shareFolder};
    // Only a host whose program can be stopped without an exit (a browser tab) calls it.
    if (!start.keepStructureFile) {
        host.SetWorkSaver([&state, &structureFile] {
            static_cast<void>(SaveStructure(state->model, structureFile));
        });
    }
    bool saved = false;
    ctx.language = language;
    try {
        if (start.keepStructureFile) {
            MainMenu(ctx, MainMenuMode::DrawOnly);
            ShowPage(gfx, 0);
            ctx.screen.MainMenuDrawn = true;
            ShowMessageAndWait(ctx, MessageId::StructureFileNotRead, kMenuMessageShift,
                               FileFaultText(start.reason, ctx.language));
            SetWriteMode(gfx, WriteMode::Xor);
        }
        MainLoop(ctx, structureFile, start.keepStructureFile);
        saved = !start.keepStructureFile;
    } catch (const QuitRequest&) {
        // The same exit as "Выход"; nobody is left to read a message on the screen.
        FileFault error = FileFault::None;
        saved = SaveAtExit(ctx, structureFile, start.keepStructureFile, error);
        if (!saved && !start.keepStructureFile) {
            std::fprintf(stderr, "vorelin: could not write %s: %s; the model of this run is lost\n",
                         structureFile.c_str(), std::string(FileFaultWords(error)).c_str());
        }
    }
    if (start.keepStructureFile) {
        std::fprintf(stderr,
                     "vorelin: %s could not be read at start (%s) and was left as it was; the "
                     "model of this run is not saved there\n",
                     structureFile.c_str(), std::string(FileFaultWords(start.reason)).c_str());
    }
    host.SetWorkSaver({});
    CloseGraphics(gfx);
    return saved && !ctx.screen.SaveFailed ? 0 : kWorkNotSavedStatus;
}

std::optional<Language> ProgramLanguage(std::string_view program,
                                        std::optional<std::string_view> option, std::ostream& err) {
    std::string wrongCode;
    const std::optional<Language> language =
        ChooseLanguage(option, std::getenv("VORELIN_LANG"), wrongCode);
    if (!language) {
        err << program << ": unknown language '" << wrongCode << "' in "
            << (option ? "--lang" : "VORELIN_LANG") << "; the languages are " << LanguageCodes()
            << '\n';
    }
    return language;
}

}  // namespace vorelin
