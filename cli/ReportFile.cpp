#include "cli/ReportFile.h"

#include <cerrno>
#include <cstdio>
#include <memory>

#include "cli/ErrorText.h"
#include "cli/Messages.h"
#include "cli/ReportFaultText.h"
#include "cli/SystemIo.h"
#include "platform/BuiltinDigestService.h"
#include "report/ReportKeys.h"
#include "report/ReportReader.h"

namespace cli {

namespace {

ReportFile Failure(std::string error) {
    ReportFile file;
    file.error = std::move(error);
    return file;
}

}  // namespace

ReportFile ReadReportFile(const std::string& path) {
    struct CloseFile {
        void operator()(std::FILE* file) const { std::fclose(file); }  // read only: nothing to lose
    };
    errno = 0;
    const std::unique_ptr<std::FILE, CloseFile> file(OpenForReading(path));
    if (!file) {
        const int error = errno;  // before the message lookup can touch it
        return Failure(Fill(Tr("cannot be opened: %s"), {ErrorText(error)}));
    }
    // Reads at most one buffer beyond the limit, however large the file is.
    std::string content;
    char buffer[8192];
    while (content.size() <= report::kMaxReportBytes) {
        const std::size_t n = std::fread(buffer, 1, sizeof buffer, file.get());
        content.append(buffer, n);
        if (n < sizeof buffer) break;
    }
    if (std::ferror(file.get())) {
        const int error = errno;
        return Failure(Fill(Tr("cannot be read: %s"), {ErrorText(error)}));
    }
    if (content.size() > report::kMaxReportBytes) {
        return Failure(
            Fill(Tr("is larger than %s KiB: a report of 'authcode-cli --json' is under 2 KiB"),
                 {std::to_string(report::kMaxReportBytes / 1024)}));
    }
    // The built-in MD5 checks the code, so that the verdict is the same on every machine.
    report::ParsedReport parsed = report::ParseReport(content, platform::BuiltinHashBytes);
    if (!parsed.facts) return Failure(ReportFaultText(parsed.fault));
    ReportFile read;
    read.facts = std::move(parsed.facts);
    return read;
}

}  // namespace cli
