// authcode: the window that shows this computer's authentication code.
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <climits>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "cli/Messages.h"
#include "cli/SystemIo.h"
#include "platform/Platform.h"
#include "ui/Form.h"
#include "ui/ProgramFolder.h"
#include "ui/StartUp.h"
#include "ui/qt/ApplicationIcon.h"
#include "ui/qt/CodeWindowQt.h"
#include "ui/qt/FormQt.h"
#include "ui/qt/MainWindow.h"

namespace {

struct ProgramQt {
    std::unique_ptr<ui::MainWindow> window;
};

ProgramQt& Of(void* toolkit) { return *static_cast<ProgramQt*>(toolkit); }

// The application object made before the steps is all a Qt thread needs: this step cannot
// fail, and its release has nothing to give back.
bool InitialiseThreadQt(void*) { return true; }
void ReleaseThreadQt(void*) {}

// Whatever is opened by a relative path is looked for beside the program, wherever the user
// started it from.
void EnterProgramFolderQt(void*) {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path);
    // No /proc, or a path too long to read whole: the current folder stays, which changes
    // nothing visible.
    if (length <= 0 || length == static_cast<ssize_t>(sizeof path)) return;
    const authcode::Text folder =
        ui::ProgramFolder({path, static_cast<std::size_t>(length)}, '/', nullptr);
    if (folder.empty() || chdir(folder.c_str()) != 0) {
        // Nothing is read from the folder, so the program runs on from where it is.
    }
}

void ReportInMessageBoxQt(const authcode::Text& message) {
    std::fprintf(stderr, "authcode: %s\n", message.c_str());
    QMessageBox::critical(nullptr, ui::QtText(ui::kWindowTitle), QString::fromStdString(message));
}

bool CreateMainWindowQt(void* toolkit, const ui::DesktopServices& services,
                        ui::CodeWindow* created) {
    ProgramQt& program = Of(toolkit);
    program.window = ui::CreateMainWindow();
    if (!program.window) return false;
    ui::ConnectHandlers(*program.window, services);
    *created = ui::CodeWindowOf(*program.window);
    return true;
}

void ReportStartFailureQt(void*, const char* text) { ReportInMessageBoxQt(text); }

bool WindowExistsQt(void* toolkit) { return Of(toolkit).window != nullptr; }
void ShowWindowQt(void* toolkit) { Of(toolkit).window->show(); }

int RunMessageLoopQt(void* toolkit) {
    // The exit code is the program's own: 0 once the user has closed the window.
    (void)QApplication::exec();
    Of(toolkit).window.reset();
    return 0;
}

bool DisplayNamed() {
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    return (x11 != nullptr && *x11 != '\0') || (wayland != nullptr && *wayland != '\0') ||
           (platform != nullptr && *platform != '\0');
}

QtMessageHandler g_toolkitHandler = nullptr;

// While the application object is being made, a toolkit that cannot reach the display would
// abort; end with the program's own message and status instead.
void EndOnToolkitFailure(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type != QtFatalMsg) {
        if (g_toolkitHandler != nullptr) {
            g_toolkitHandler(type, context, text);
        } else {
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, text)));
        }
        return;
    }
    std::fprintf(stderr, "authcode: %s\nThe window toolkit could not start: %s\n",
                 ui::kStartFailedText, qPrintable(text));
    std::fflush(stderr);
    // Nothing has been shown or copied yet, and the toolkit is half made: leave at once.
    std::_Exit(ui::kStartFailedExitCode);
}

int RunWindow(const char* programPath) {
    // The command line is not the program's to read; the toolkit gets none either.
    int argc = 1;
    char* argv[] = {const_cast<char*>(programPath), nullptr};

    g_toolkitHandler = qInstallMessageHandler(EndOnToolkitFailure);
    QApplication application(argc, argv);
    qInstallMessageHandler(g_toolkitHandler);

    QApplication::setWindowIcon(ui::ApplicationIcon());
    ui::SubstituteFormFace();

    ProgramQt program;
    const ui::ProgramSteps steps{&program,
                                 InitialiseThreadQt,
                                 ReleaseThreadQt,
                                 EnterProgramFolderQt,
                                 ReportInMessageBoxQt,
                                 CreateMainWindowQt,
                                 ReportStartFailureQt,
                                 WindowExistsQt,
                                 ShowWindowQt,
                                 RunMessageLoopQt};
    // The application object goes last, normally: that is when the toolkit hands a copied code
    // over to a clipboard manager.
    return ui::RunProgram(steps, ui::SystemDesktopServices());
}

}  // namespace

int main(int, char** argv) {
    if (!DisplayNamed()) {
        // Said in the user's language and charset, from the command-line tool's catalogues, as
        // that tool is where the hint leads. The program ends here: nothing inherits the
        // language the choice sets.
        (void)std::setlocale(LC_ALL, "");  // not installed: "C", English
        cli::ChooseMessageLanguage();
        cli::WriteError(std::string("authcode: ") + ui::kStartFailedText + "\n" +
                        cli::Tr("no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                                "authcode-cli prints the code without a window.\n"));
        return ui::kStartFailedExitCode;
    }
    return RunWindow(argv[0]);
}
