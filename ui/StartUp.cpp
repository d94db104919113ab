/*
 * Drives one run through the toolkit's table of steps, handing its state back to each; the thread
 * is released on both the failure and normal exits, only if its initialisation succeeded.
 */
#include "ui/StartUp.h"

namespace ui {

int RunProgram(const ProgramSteps& steps, const DesktopServices& services) {
    const bool threadInitialised = steps.initialiseThread(steps.toolkit);
    steps.enterProgramFolder(steps.toolkit);
    // Installed before the window is created, so every later step reports a missing routine this
    // way.
    platform::SetFatalReporter(steps.reportFatal);

    CodeWindow window{};
    if (!steps.createMainWindow(steps.toolkit, services, &window)) {
        steps.reportStartFailure(steps.toolkit, kStartFailedText);
        if (threadInitialised) steps.releaseThread(steps.toolkit);
        return kStartFailedExitCode;
    }
    ShowAuthCode(window, services);
    // Shown only now, so the user never sees the edit box without the code.
    if (steps.windowExists(steps.toolkit)) steps.showWindow(steps.toolkit);

    const int exitCode = steps.runMessageLoop(steps.toolkit);
    platform::ReleaseBoundLibraries();
    if (threadInitialised) steps.releaseThread(steps.toolkit);
    return exitCode;
}

}  // namespace ui
