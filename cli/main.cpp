// authcode-cli: prints this computer's authentication code, for scripts and machines without
// a desktop.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "authcode/MachineAuthCode.h"
#include "cli/CodeReport.h"
#include "cli/ReportComparison.h"
#include "cli/ReportReader.h"
#include "platform/Platform.h"

namespace {

constexpr char kUsage[] =
    "Usage: authcode-cli [--explain | --json | --compare FILE [--json | --quiet]]\n"
    "Prints this computer's authentication code for the quotation interface service.\n"
    "\n"
    "  --explain         show how the code came to be: the processor identification,\n"
    "                    the digest service, the digest and the code\n"
    "  --json            the same facts as one JSON object\n"
    "  --compare FILE    compare with FILE, an earlier output of --json (from this or\n"
    "                    another computer): whether the code is the same, what changed\n"
    "                    and the likely cause; with --json as one JSON object, with\n"
    "                    --quiet nothing but the exit status (for monitoring)\n"
    "  --help            show this help\n"
    "  --version         show the version\n"
    "\n"
    "Exit status: 0 with the code printed (with --compare: the code is the same as in\n"
    "FILE); 4 with --compare when the code differs from FILE's; 1 when the digest\n"
    "service failed (the code is then \"-\"); 2 for a wrong command line, or a FILE that\n"
    "cannot be read or is not such a report.\n";

enum class Mode { Code, Explain, Json, Compare, CompareJson, CompareQuiet, Help, Version };

// Sets mode (and reportFile for --compare) from the arguments; the empty text when they are
// right, otherwise what is wrong with them.
std::string ParseCommandLine(int argc, char** argv, Mode& mode, std::string& reportFile) {
    bool compare = false;
    bool quiet = false;
    int options = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--compare") {
            if (compare) return "--compare given twice";
            if (i + 1 >= argc || std::strncmp(argv[i + 1], "--", 2) == 0) {
                return "--compare needs a FILE: an earlier output of 'authcode-cli --json'";
            }
            compare = true;
            reportFile = argv[++i];
            continue;
        }
        if (option == "--quiet") {
            if (quiet) return "--quiet given twice";
            quiet = true;
            continue;
        }
        if (option == "--explain") mode = Mode::Explain;
        else if (option == "--json") mode = Mode::Json;
        else if (option == "--help" || option == "-h") mode = Mode::Help;
        else if (option == "--version") mode = Mode::Version;
        else return "unknown option '" + option + "'";
        if (++options > 1) return "too many arguments";
    }
    if (quiet && !compare) return "--quiet goes only with --compare FILE";
    if (compare) {
        if (mode != Mode::Code && mode != Mode::Json) {
            return "--compare takes only --json or --quiet beside it";
        }
        if (quiet && mode == Mode::Json) return "--quiet and --json exclude each other";
        mode = quiet ? Mode::CompareQuiet : mode == Mode::Json ? Mode::CompareJson : Mode::Compare;
    }
    return {};
}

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

// Exit status 0 when the code is the same as the report's, 4 when it differs; 2 when the
// report cannot be read, before the processor is asked at all. Quiet prints nothing on
// standard output; what went wrong still goes to standard error, for the journal.
int CompareWithReport(const std::string& path, Mode mode) {
    const cli::ReportRead earlier = cli::ReadReportFile(path);
    if (!earlier.facts) {
        std::fprintf(stderr, "authcode-cli: '%s' %s\n", path.c_str(), earlier.error.c_str());
        return 2;
    }
    const cli::CodeReport report = cli::BuildCodeReport();
    const cli::ReportComparison comparison =
        cli::CompareReports(*earlier.facts, cli::FactsOfReport(report));
    if (mode != Mode::CompareQuiet) {
        const std::string out = mode == Mode::CompareJson ? cli::ComparisonJson(comparison, path)
                                                          : cli::ComparisonText(comparison, path);
        std::fputs(out.c_str(), stdout);
    }
    if (const int status = Finish(report.steps.code); status != 0) return status;
    return comparison.sameCode ? 0 : cli::kCodeChangedExitCode;
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything can load a library by name: nothing from the program's folder. Where the
    // system has no stricter search (false), there is nothing more to do than run as before.
    (void)platform::RestrictLibrarySearch();
    Mode mode = Mode::Code;
    std::string reportFile;
    if (const std::string wrong = ParseCommandLine(argc, argv, mode, reportFile); !wrong.empty()) {
        std::fprintf(stderr, "authcode-cli: %s\nTry 'authcode-cli --help'.\n", wrong.c_str());
        return 2;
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
        case Mode::Compare:
        case Mode::CompareJson:
        case Mode::CompareQuiet:
            return CompareWithReport(reportFile, mode);
        case Mode::Code:
            break;
    }
    const authcode::Text code = authcode::MachineAuthCode();
    std::printf("%s\n", code.c_str());
    return Finish(code);
}
