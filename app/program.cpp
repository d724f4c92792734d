#include "app/program.h"

#include <memory>
#include <system_error>

#include "app/share_folder.h"
#include "core/state.h"
#include "core/structure_file.h"
#include "screens/analysis/analysis_screens.h"
#include "screens/model_editor/model_editor.h"
#include "screens/screen_context.h"
#include "screens/title_screen.h"
#include "screens/widgets/elements.h"

namespace vorelin {

namespace {

enum class MenuChoice {
    ModelEditor = 1,
    FrequencyResponse = 2,
    TransientResponse = 3,
    RootDistribution = 4,
    StabilityRegions = 5,
    Exit = 6,
};

inline constexpr int kMenuMessageShift = 80;

void StartUp(State& state, const std::filesystem::path& structureFile) {
    InitialiseState(state);
    state.model.InputNode = 0;
    state.model.OutputNode = 0;
    std::error_code error;
    if (!std::filesystem::is_regular_file(structureFile, error))
        return;
    // A refused file leaves the model empty and the program runs on. The exit saves the model
    // over vorelin.str, so the refused file is first put aside where the person can find it.
    if (LoadStructure(state.model, structureFile) == LoadStatus::Malformed) {
        std::filesystem::path refused = structureFile;
        refused += kRefusedSuffix;
        std::filesystem::rename(structureFile, refused, error);
    }
}

// The main menu lists the analysis screens in their own order, after the model editor.
AnalysisScreen AnalysisScreenOf(MenuChoice choice) {
    return static_cast<AnalysisScreen>(static_cast<int>(choice) -
                                       static_cast<int>(MenuChoice::ModelEditor));
}

// Returns when the person chooses "Выход".
void MainLoop(ScreenContext& ctx) {
    ScreenState& screen = ctx.screen;
    for (;;) {
        MainMenu(ctx, screen.MainMenuDrawn ? MainMenuMode::KeysOnly : MainMenuMode::DrawAndRun);
        const auto choice = static_cast<MenuChoice>(screen.MainChoice);
        if (choice == MenuChoice::Exit)
            return;
        if (choice == MenuChoice::ModelEditor) {
            ModelEditor(ctx);
        } else if (!ctx.state.Transformed) {
            ShowMessageAndWait(ctx, MessageId::ModelNotTransformed, kMenuMessageShift);
        } else {
            RunAnalysisScreen(ctx, AnalysisScreenOf(choice));
        }
        screen.MainMenuDrawn = 1;
        SetWriteMode(ctx.gfx, WriteMode::Xor);
    }
}

}  // namespace

int RunProgram(GraphicsKernel& gfx, Host& host, const std::filesystem::path& workDir,
               const std::filesystem::path& shareFolder) {
    const std::filesystem::path structureFile = workDir / kStructureFileName;
    OfferExampleModels(workDir, shareFolder);
    auto state = std::make_unique<State>();
    StartUp(*state, structureFile);

    OpenGraphics(gfx, 1);
    ShowPage(gfx, 1);
    ScreenContext ctx{*state, gfx, host, workDir, shareFolder};
    try {
        MainLoop(ctx);
    } catch (const QuitRequest&) {
        // The same exit as "Выход": the model is saved below.
    }

    // A failed save is not reported; the previous file stays whole.
    SaveStructure(state->model, structureFile);
    CloseGraphics(gfx);
    return 0;
}

}  // namespace vorelin
