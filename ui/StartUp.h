// The program's life from start to end, in one order for every toolkit: the thread's
// initialisation, the program's folder, the window created hidden, the code written into it,
// the window shown, the message loop, and the release of what was bound or initialised.
#pragma once

#include "platform/Platform.h"
#include "ui/Form.h"
#include "ui/Handlers.h"

namespace ui {

// The exit code of a program whose main window could not be created (255 as a POSIX status).
inline constexpr int kStartFailedExitCode = -1;

// What a toolkit does at each step; RunProgram decides the order. `toolkit` is the toolkit's
// own state, handed back to each function.
struct ProgramSteps {
    void* toolkit;
    // Before any window exists (OLE for the main thread on Windows). False when it failed, and
    // there is nothing to release then; the program goes on without it.
    bool (*initialiseThread)(void* toolkit);
    void (*releaseThread)(void* toolkit);
    // The current directory becomes the program file's folder.
    void (*enterProgramFolder)(void* toolkit);
    // How a missing routine of a library bound by name is reported before the process ends.
    platform::FatalReporter reportFatal;
    // The main window with its controls, still hidden; false when it cannot be created.
    bool (*createMainWindow)(void* toolkit, const DesktopServices& services, CodeWindow* created);
    void (*reportStartFailure)(void* toolkit, const char* text);
    bool (*windowExists)(void* toolkit);
    void (*showWindow)(void* toolkit);
    // Runs until the user has closed the window; the program's exit code.
    int (*runMessageLoop)(void* toolkit);
};

int RunProgram(const ProgramSteps& steps, const DesktopServices& services);

}  // namespace ui
