// authcode-cli: prints this computer's authentication code, for scripts and machines without
// a desktop.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "authcode/MachineAuthCode.h"
#include "cli/CodeReport.h"
#include "platform/Platform.h"

namespace {

constexpr char kUsage[] =
    "Usage: authcode-cli [--explain | --json]\n"
    "Prints this computer's authentication code for the quotation interface service.\n"
    "\n"
    "  --explain   show how the code came to be: the processor identification, the\n"
    "              digest service, the digest and the code\n"
    "  --json      the same facts as one JSON object\n"
    "  --help      show this help\n"
    "  --version   show the version\n"
    "\n"
    "Exit status: 0 with the code printed; 1 when the digest service failed (the code\n"
    "is then \"-\"); 2 for a wrong command line.\n";

enum class Mode { Code, Explain, Json, Help, Version };

int Finish(const authcode::Text& code) {
    platform::ReleaseBoundLibraries();
    // A script that reads nothing must not mistake a lost write for the code.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "authcode-cli: could not write the output: %s\n", std::strerror(errno));
        return 1;
    }
    if (code == "-") {
        std::fprintf(stderr, "authcode-cli: the digest service failed; no code could be computed\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Mode mode = Mode::Code;
    if (argc > 2) {
        std::fprintf(stderr, "authcode-cli: too many arguments\nTry 'authcode-cli --help'.\n");
        return 2;
    }
    if (argc == 2) {
        const std::string option = argv[1];
        if (option == "--explain") mode = Mode::Explain;
        else if (option == "--json") mode = Mode::Json;
        else if (option == "--help" || option == "-h") mode = Mode::Help;
        else if (option == "--version") mode = Mode::Version;
        else {
            std::fprintf(stderr, "authcode-cli: unknown option '%s'\nTry 'authcode-cli --help'.\n",
                         option.c_str());
            return 2;
        }
    }

    switch (mode) {
        case Mode::Help:
            std::fputs(kUsage, stdout);
            return 0;
        case Mode::Version:
            std::printf("authcode-cli %s\n", AUTHCODE_VERSION);
            return 0;
        case Mode::Explain:
        case Mode::Json: {
            const cli::CodeReport report = cli::BuildCodeReport();
            const std::string out =
                mode == Mode::Json ? cli::ExplainJson(report) : cli::ExplainText(report);
            std::fputs(out.c_str(), stdout);
            return Finish(report.steps.code);
        }
        case Mode::Code:
            break;
    }
    const authcode::Text code = authcode::MachineAuthCode();
    std::printf("%s\n", code.c_str());
    return Finish(code);
}
