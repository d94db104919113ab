// authcode-cli: prints this computer's authentication code, for scripts and machines without
// a desktop. Each system's entry point (Entry*.cpp) hands over the arguments in UTF-8.
#include <cerrno>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "authcode/MachineAuthCode.h"
#include "cli/ErrorText.h"
#include "cli/ExitStatus.h"
#include "cli/ExplainText.h"
#include "cli/Messages.h"
#include "cli/ReportComparison.h"
#include "cli/ReportFile.h"
#include "cli/SystemIo.h"
#include "cli/Tool.h"
#include "platform/Platform.h"
#include "report/MachineReport.h"

namespace {

using cli::ExitCode;
using cli::ExitStatus;
using cli::Fill;
using cli::Tr;
using cli::TrLater;
using cli::WriteError;
using cli::WriteOutput;

constexpr const char* kUsage = TrLater(
    "Usage: authcode-cli [--explain | --json]\n"
    "       authcode-cli --compare FILE [NEWER] [--json | --quiet]\n"
    "Prints this computer's authentication code for the quotation interface service.\n"
    "\n"
    "  --explain         show how the code came to be: the processor identification,\n"
    "                    the digest service, the digest and the code\n"
    "  --json            the same facts as one JSON object\n"
    "  --compare FILE    compare with FILE, an earlier output of --json (from any\n"
    "                    computer): whether the code is the same, what changed and\n"
    "                    the likely cause; with --json as one JSON object, with\n"
    "                    --quiet nothing but the exit status (for monitoring)\n"
    "  --compare FILE NEWER\n"
    "                    the same for two reports, FILE the earlier and NEWER the\n"
    "                    later one, without asking this computer's processor\n"
    "  --help            show this help\n"
    "  --version         show the version\n"
    "\n"
    "Exit status: 0 with the code printed (with --compare: the code is the same as in\n"
    "FILE); 4 with --compare when the code differs from FILE's; 1 when the digest\n"
    "service failed (the code is then \"-\"); 2 for a wrong command line, or a FILE\n"
    "that cannot be read, is not such a report, or was edited (its code is not the\n"
    "code of its processor text).\n"
    "\n"
    "Messages are in Chinese where the user's language is Chinese, otherwise in\n"
    "English: on Linux as LANGUAGE, LC_ALL, LC_MESSAGES or LANG say, on Windows as\n"
    "the display language or AUTHCODE_LANG says (en, zh_CN, zh_TW, zh-HK, zh-Hant).\n"
    "Taiwan, Hong Kong and Macao read Traditional Chinese, other regions Simplified.\n"
    "The code, the JSON and the exit status are the same in every language. Text is\n"
    "written in the locale's character set on Linux; on Windows a console is given\n"
    "the characters themselves, a pipe or a file UTF-8. JSON is always UTF-8.\n");

// Where the tool's code comes from: this computer's processor and digest service.
constexpr authcode::RegisterReader kProcessor = platform::ProcessorIdRegisters;
constexpr authcode::HashFunction kDigestService = platform::HashBytes;

enum class Mode { Code, Explain, Json, Compare, CompareJson, CompareQuiet, Help, Version };

// Sets mode (and reportFile, with newerReportFile where two reports are given, for --compare)
// from the arguments; the empty text when they are right, otherwise what is wrong with them.
std::string ParseCommandLine(const std::vector<std::string>& arguments, Mode& mode,
                             std::string& reportFile, std::optional<std::string>& newerReportFile) {
    bool compare = false;
    bool quiet = false;
    int options = 0;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--compare") {
            if (compare) return Tr("--compare given twice");
            if (i + 1 >= arguments.size() || arguments[i + 1].starts_with("--")) {
                return Tr("--compare needs a FILE: an earlier output of 'authcode-cli --json'");
            }
            compare = true;
            reportFile = arguments[++i];
            if (i + 1 < arguments.size() && !arguments[i + 1].starts_with("--")) {
                newerReportFile = arguments[++i];
            }
            continue;
        }
        if (option == "--quiet") {
            if (quiet) return Tr("--quiet given twice");
            quiet = true;
            continue;
        }
        if (option == "--explain")
            mode = Mode::Explain;
        else if (option == "--json")
            mode = Mode::Json;
        else if (option == "--help" || option == "-h")
            mode = Mode::Help;
        else if (option == "--version")
            mode = Mode::Version;
        else
            return Fill(Tr("unknown option '%s'"), {option});
        if (++options > 1) return Tr("too many arguments");
    }
    if (quiet && !compare) return Tr("--quiet goes only with --compare FILE");
    if (compare) {
        if (mode != Mode::Code && mode != Mode::Json) {
            return Tr("--compare takes only --json or --quiet beside it");
        }
        if (quiet && mode == Mode::Json) return Tr("--quiet and --json exclude each other");
        mode = quiet ? Mode::CompareQuiet : mode == Mode::Json ? Mode::CompareJson : Mode::Compare;
    }
    return {};
}

int Finish(const authcode::Text& code) {
    platform::ReleaseBoundLibraries();
    // A script that reads nothing must not mistake a lost write for the code.
    if (!cli::FlushOutput()) {
        const int error = errno;  // before the message lookup can touch it
        WriteError("authcode-cli: " +
                   Fill(Tr("could not write the output: %s"), {cli::ErrorText(error)}) + "\n");
        return ExitCode(ExitStatus::DigestFailed);
    }
    if (code == authcode::kFailedCode) {
        WriteError(std::string("authcode-cli: ") +
                   Tr("the digest service failed; no code could be computed") + "\n");
        return ExitCode(ExitStatus::DigestFailed);
    }
    return ExitCode(ExitStatus::Success);
}

// A report read from path, or nothing after saying on standard error what is wrong with it.
std::optional<report::CodeFacts> ReadReportOrSay(const std::string& path) {
    cli::ReportFile read = cli::ReadReportFile(path);
    if (!read.facts) WriteError("authcode-cli: " + Fill(Tr("'%s' %s"), {path, read.error}) + "\n");
    return std::move(read.facts);
}

void WriteComparison(const cli::ReportComparison& comparison, Mode mode, const std::string& path,
                     const std::string& newerPath) {
    if (mode == Mode::CompareQuiet) return;
    if (mode == Mode::CompareJson)
        cli::WriteJsonOutput(cli::ComparisonJson(comparison, path, newerPath));
    else
        WriteOutput(cli::ComparisonText(comparison, path, newerPath));
}

// Exit status 0 when the code is the same as the report's, 4 when it differs; 2 when the
// report cannot be read, before the processor is asked at all. Quiet prints nothing on
// standard output; what went wrong still goes to standard error, for the journal.
int CompareWithReport(const std::string& path, Mode mode) {
    const std::optional<report::CodeFacts> earlier = ReadReportOrSay(path);
    if (!earlier) return ExitCode(ExitStatus::Refused);
    const report::MachineReport report =
        report::BuildMachineReport(kProcessor, kDigestService, platform::DigestServiceName());
    const cli::ReportComparison comparison =
        cli::CompareReports(*earlier, report::FactsOfReport(report));
    WriteComparison(comparison, mode, path, {});
    if (const int status = Finish(report.steps.code); status != ExitCode(ExitStatus::Success))
        return status;
    return ExitCode(comparison.sameCode ? ExitStatus::Success : ExitStatus::CodeChanged);
}

// Two saved reports, as the fleet's controller explains a changed code: the same statuses,
// and the processor is never asked. Both files are read before anything is printed.
int CompareTwoReports(const std::string& path, const std::string& newerPath, Mode mode) {
    const std::optional<report::CodeFacts> earlier = ReadReportOrSay(path);
    const std::optional<report::CodeFacts> later = ReadReportOrSay(newerPath);
    if (!earlier || !later) return ExitCode(ExitStatus::Refused);
    const cli::ReportComparison comparison = cli::CompareReports(*earlier, *later);
    WriteComparison(comparison, mode, path, newerPath);
    // No code made: Finish only checks the output.
    if (const int status = Finish(authcode::Text()); status != ExitCode(ExitStatus::Success))
        return status;
    return ExitCode(comparison.sameCode ? ExitStatus::Success : ExitStatus::CodeChanged);
}

// A fatal error of the platform layer (a routine the digest library lacks) reads as the tool's
// other messages: its name first, in the user's language and the terminal's charset.
void ReportFatalOnStandardError(const authcode::Text& message) {
    WriteError("authcode-cli: " + message + "\n");
}

}  // namespace

int cli::RunTool(const std::vector<std::string>& arguments) {
    // Before anything can load a library by name: nothing from the program's folder. Where the
    // system has no stricter search (false), there is nothing more to do than run as before.
    (void)platform::RestrictLibrarySearch();
    cli::ChooseMessageLanguage();
    platform::SetFatalReporter(ReportFatalOnStandardError, cli::Tr);
    Mode mode = Mode::Code;
    std::string reportFile;
    std::optional<std::string> newerReportFile;
    if (const std::string wrong = ParseCommandLine(arguments, mode, reportFile, newerReportFile);
        !wrong.empty()) {
        WriteError("authcode-cli: " + wrong + "\n" + Tr("Try 'authcode-cli --help'.") + "\n");
        return ExitCode(ExitStatus::Refused);
    }

    switch (mode) {
        case Mode::Help: WriteOutput(Tr(kUsage)); return ExitCode(ExitStatus::Success);
        case Mode::Version:
            WriteOutput("authcode-cli " AUTHCODE_VERSION "\n");
            return ExitCode(ExitStatus::Success);
        case Mode::Explain:
        case Mode::Json: {
            const report::MachineReport report = report::BuildMachineReport(
                kProcessor, kDigestService, platform::DigestServiceName());
            if (mode == Mode::Json)
                cli::WriteJsonOutput(report::MachineReportJson(report));
            else
                WriteOutput(cli::ExplainText(report));
            return Finish(report.steps.code);
        }
        case Mode::Compare:
        case Mode::CompareJson:
        case Mode::CompareQuiet:
            if (newerReportFile) return CompareTwoReports(reportFile, *newerReportFile, mode);
            return CompareWithReport(reportFile, mode);
        case Mode::Code: break;
    }
    const authcode::Text code = authcode::MachineAuthCode(kProcessor, kDigestService);
    WriteOutput(code + "\n");
    return Finish(code);
}
