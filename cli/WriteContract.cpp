// Writes tool-contract.json: what the fleet's controller shares with the tool (the report's
// keys and rules, the exit statuses), from the definitions the tool itself is built from. The build
// runs it; the role ships the file it writes, and tests/fleet/report_schema_test.py holds the two
// equal. Usage: tool-contract FILE
#include <cstdio>
#include <fstream>

#include "cli/ExitStatus.h"
#include "report/ReportKeys.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: tool-contract FILE\n", stderr);
        return 2;
    }
    report::Json contract = report::KeyTable();
    report::Json statuses = report::Json::object();
    for (const cli::ExitStatusName& status : cli::kExitStatuses) {
        statuses[status.name] = cli::ExitCode(status.status);
    }
    contract["exit_statuses"] = std::move(statuses);
    std::ofstream out(argv[1], std::ios::binary);
    out << contract.dump(2) << '\n';
    out.close();
    if (!out) {
        std::fprintf(stderr, "tool-contract: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
