// authcode: the window that shows this computer's authentication code.
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/Platform.h"
#include "ui/qt/ApplicationIcon.h"
#include "ui/qt/FormFont.h"
#include "ui/qt/Handlers.h"
#include "ui/qt/MainWindow.h"

namespace {

// The -1 of a program that could not create its window, as an exit status.
constexpr int kStartWindowFailedExitCode = 255;
constexpr char kStartWindowFailed[] = "The start window could not be loaded";
constexpr char kErrorTitle[] = "股票行情接口取认证特征码";

// Whatever is opened by a relative path is looked for beside the program, wherever the user
// started it from.
void ChangeToProgramFolder() {
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
    if (length <= 0) return;  // no /proc: the current folder stays, which changes nothing visible
    path[length] = '\0';
    char* slash = std::strrchr(path, '/');
    if (slash == nullptr) return;
    *(slash == path ? slash + 1 : slash) = '\0';
    if (chdir(path) != 0) {
        // Nothing is read from the folder, so the program runs on from where it is.
    }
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
    std::fprintf(stderr, "authcode: %s: the window toolkit could not start: %s\n",
                 kStartWindowFailed, qPrintable(text));
    std::fflush(stderr);
    // Nothing has been shown or copied yet, and the toolkit is half made: leave at once.
    std::_Exit(kStartWindowFailedExitCode);
}

void ReportStartWindowFailure(const char* reason) {
    std::fprintf(stderr, "authcode: %s: %s\n", kStartWindowFailed, reason);
    QMessageBox::critical(nullptr, QString::fromUtf8(kErrorTitle),
                          QString::fromUtf8("载入启动窗口失败。\n") + kStartWindowFailed + ": " +
                              reason + ".");
}

void ReportInMessageBox(const authcode::Text& message) {
    std::fprintf(stderr, "authcode: %s\n", message.c_str());
    QMessageBox::critical(nullptr, QString::fromUtf8(kErrorTitle), QString::fromStdString(message));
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
    platform::SetFatalReporter(ReportInMessageBox);

    std::unique_ptr<ui::MainWindow> window = ui::CreateMainWindow();
    if (!window) {
        ReportStartWindowFailure("the window system refused to create the window");
        return kStartWindowFailedExitCode;
    }
    ui::ConnectHandlers(*window);
    ui::ShowAuthCode(*window);
    window->show();
    // The exit status is the program's own: 0 once the user has closed the window.
    (void)QApplication::exec();
    window.reset();
    platform::ReleaseBoundLibraries();
    // The application object goes last, normally: that is when the toolkit hands a copied code
    // over to a clipboard manager.
    return 0;
}

}  // namespace

int main(int, char** argv) {
    ChangeToProgramFolder();
    if (!DisplayNamed()) {
        std::fprintf(stderr,
                     "authcode: %s: no display (neither DISPLAY nor WAYLAND_DISPLAY is set).\n"
                     "authcode-cli prints the code without a window.\n",
                     kStartWindowFailed);
        return kStartWindowFailedExitCode;
    }
    return RunWindow(argv[0]);
}
