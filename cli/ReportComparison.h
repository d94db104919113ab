// An earlier report against this computer's: whether the code is the same, what moved, and
// the likely cause in one sentence.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "report/CodeFacts.h"

namespace cli {

using report::CodeFacts;

enum class LikelyCause {
    Unchanged,
    DigestFailed,
    NoProcessorThenOrNow,
    NoProcessorThen,
    NoProcessorNow,
    SameProcessorOtherCode,
    HypervisorAppeared,
    HypervisorGone,
    SignatureChanged,
    SignatureChangedInVirtualMachine,
    SerialNumberSwitched,
    OtherHypervisor,
    FeatureFlagsInVirtualMachine,
    FeatureFlags,
    Leaf3,
    FeatureFlagsAndLeaf3,
    Count,  // not a cause: how many there are; every cause stands before it
};

struct ReportComparison {
    CodeFacts then;
    CodeFacts now;
    bool sameCode = false;
    std::vector<std::size_t> changedGroups;  // GroupIndex values; none where a side has no groups
    std::vector<unsigned> flagsTurnedOn;     // leaf 1 EDX bits
    std::vector<unsigned> flagsTurnedOff;
    LikelyCause cause = LikelyCause::Unchanged;
};

ReportComparison CompareReports(const CodeFacts& then, const CodeFacts& now);

// What the earlier report is compared with: this computer now, or a later saved report. The
// sentences for people name the two sides accordingly.
enum class ComparedWith { ThisComputer, LaterReport };

// A stable identifier of the cause for scripts ("feature_flags_in_virtual_machine"), and the
// plain sentence for people, in English (marked for translation).
const char* LikelyCauseId(LikelyCause cause);
const char* LikelyCauseSentence(LikelyCause cause,
                                ComparedWith comparedWith = ComparedWith::ThisComputer);

// The comparison for people, and as one JSON object; fileName is the earlier report's, and
// newFileName the later one's where two reports are compared (empty: this computer now).
std::string ComparisonText(const ReportComparison& comparison, std::string_view fileName,
                           std::string_view newFileName = {});
std::string ComparisonJson(const ReportComparison& comparison, std::string_view fileName,
                           std::string_view newFileName = {});

}  // namespace cli
