// The C interface (authcode.h) over the core and the report. Nothing of C++ crosses it:
// every exception is caught here and becomes a status, every result is copied into the
// caller's buffer.
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

#include "authcode/Hypervisor.h"
#include "authcode/MachineAuthCode.h"
#include "lib/BoundService.h"
#include "lib/ContainedEnd.h"
#include "lib/ForkGuard.h"
#include "lib/authcode.h"
#include "platform/Platform.h"
#include "report/MachineReport.h"

namespace {

// Where the code's registers come from: this computer's processor.
constexpr authcode::RegisterReader kProcessor = platform::ProcessorIdRegisters;

int StatusOf(const library::BoundService& service, const authcode::AuthCodeSteps& steps) {
    if (service.status != AUTHCODE_OK) return service.status;
    if (steps.code == authcode::kFailedCode) return AUTHCODE_ERROR_DIGEST;
    if (!steps.registers) return AUTHCODE_NO_PROCESSOR;
    return AUTHCODE_OK;
}

// text and a zero byte into a buffer of size bytes. Every text copied here has a fixed bound
// that its buffer's size in authcode.h allows for; a longer one (never seen) is cut.
void CopyText(char* buffer, std::size_t size, const std::string& text) {
    const std::size_t n = std::min(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

template <std::size_t N>
void CopyText(char (&buffer)[N], const std::string& text) {
    CopyText(buffer, N, text);
}

report::MachineReport ReportOfMachine(const library::BoundService& service) {
    return report::BuildMachineReport(kProcessor, service.hash, service.name);
}

// Runs an entry point's work with nothing thrown past the C boundary, and no fork() within it.
template <typename Work>
int Contained(Work work) noexcept {
    const library::ForkGuard noForkWithin;
    try {
        return work();
    } catch (const library::ProcessWouldEnd&) {
        return AUTHCODE_ERROR_LIBRARY;
    } catch (...) {
        // The core throws nothing of its own; what the standard library throws is bad_alloc.
        return AUTHCODE_ERROR_MEMORY;
    }
}

}  // namespace

extern "C" {

int authcode_machine_code(char code[AUTHCODE_CODE_SIZE]) {
    if (code == nullptr) return AUTHCODE_ERROR_ARGUMENT;
    code[0] = '\0';
    return Contained([&] {
        const library::BoundService& service = library::DigestServiceBoundOnce();
        const authcode::AuthCodeSteps steps =
            authcode::MachineAuthCodeSteps(kProcessor, service.hash);
        CopyText(code, AUTHCODE_CODE_SIZE, steps.code);
        return StatusOf(service, steps);
    });
}

int authcode_machine_report(authcode_report* report) {
    if (report == nullptr) return AUTHCODE_ERROR_ARGUMENT;
    std::memset(report, 0, sizeof *report);
    return Contained([&] {
        const library::BoundService& service = library::DigestServiceBoundOnce();
        const report::MachineReport r = ReportOfMachine(service);
        CopyText(report->code, r.steps.code);
        CopyText(report->processor_text, r.steps.processorText);
        report->hypervisor = -1;
        if (r.steps.registers) {
            const authcode::RegisterGroups groups = authcode::GroupsOfLeaves(*r.steps.registers);
            std::copy(groups.begin(), groups.end(), report->groups);
            report->hypervisor = authcode::HypervisorReported(r.steps.registers->leaf1) ? 1 : 0;
        }
        CopyText(report->hypervisor_vendor, r.hypervisorVendor.value_or(""));
        CopyText(report->digest, r.steps.digest);
        CopyText(report->digest_service, r.digestService);
        return StatusOf(service, r.steps);
    });
}

int authcode_machine_report_json(char* buffer, std::size_t size, std::size_t* length) {
    if (length != nullptr) *length = 0;
    if (buffer == nullptr && size != 0) return AUTHCODE_ERROR_ARGUMENT;
    if (size != 0) buffer[0] = '\0';
    return Contained([&] {
        const library::BoundService& service = library::DigestServiceBoundOnce();
        const report::MachineReport r = ReportOfMachine(service);
        std::string json = report::MachineReportJson(r);
        if (!json.empty() && json.back() == '\n') json.pop_back();  // the tool's line ending
        if (length != nullptr) *length = json.size() + 1;
        if (json.size() + 1 > size) return AUTHCODE_ERROR_BUFFER;
        CopyText(buffer, size, json);
        return StatusOf(service, r.steps);
    });
}

const char* authcode_version(void) { return AUTHCODE_VERSION; }

const char* authcode_status_text(int status) {
    switch (status) {
        case AUTHCODE_OK: return "success";
        case AUTHCODE_NO_PROCESSOR:
            return "the processor could not be asked; the code was made from the suffix alone";
        case AUTHCODE_ERROR_DIGEST: return "the digest service failed; the code is \"-\"";
        case AUTHCODE_ERROR_LIBRARY:
            return "the system's cryptographic library cannot be used: it lacks a routine";
        case AUTHCODE_ERROR_BUFFER: return "the buffer is too small";
        case AUTHCODE_ERROR_MEMORY: return "memory ran out";
        case AUTHCODE_ERROR_ARGUMENT: return "a null pointer where a buffer is needed";
        default: return "unknown status";
    }
}

}  // extern "C"
