// The processor identification instruction itself, shared by the backends that run on x86
// with a GCC-compatible compiler (GCC on Linux, MinGW-w64 on Windows). Include only where
// __i386__ or __x86_64__ is defined.
#pragma once

#include <cstdint>

#include "platform/Platform.h"

namespace platform {

#if defined(__i386__)
// Before the Pentium, CPUID did not exist; a processor has it when bit 21 (ID) of EFLAGS can
// be flipped. Executing it on such a processor would raise an invalid-opcode fault.
inline bool HasCpuidInstruction() {
    std::uint32_t before, after;
    __asm__ volatile(
        "pushfl\n\t"
        "pushfl\n\t"
        "popl %0\n\t"
        "movl %0, %1\n\t"
        "xorl $0x200000, %0\n\t"
        "pushl %0\n\t"
        "popfl\n\t"
        "pushfl\n\t"
        "popl %0\n\t"
        "popfl"
        : "=&r"(after), "=&r"(before)
        :
        : "cc");
    return ((after ^ before) & 0x200000) != 0;
}
#else
// Every x86-64 processor has the instruction.
inline bool HasCpuidInstruction() { return true; }
#endif

// Executes CPUID; the caller has made sure the instruction exists and may run.
inline authcode::CpuidRegisters ExecuteCpuid(std::uint32_t leaf, std::uint32_t subleaf) {
    authcode::CpuidRegisters r;
    __asm__ volatile("cpuid"
                     : "=a"(r.eax), "=b"(r.ebx), "=c"(r.ecx), "=d"(r.edx)
                     : "a"(leaf), "c"(subleaf));
    return r;
}

}  // namespace platform
