// The browser command line built from any registered command and address: never longer than
// its buffer, always the registered command's beginning, a blank and the address.
#include <cstdio>
#include <cstdlib>

#include "platform/BrowserCommand.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::FuzzInput input(data, size);
    const auto split = input.Take<std::uint16_t>();
    const std::string registered = input.TakeText(split % 600);
    const std::string address = input.Rest();

    const auto line = platform::BrowserCommandLine(registered, address, platform::IsLeadByteCp936);
    if (registered.size() >= platform::kRegistryBufferSize) {
        FUZZ_CHECK(!line);
        return 0;
    }
    if (!line) {
        // Refused only because the whole line would not fit.
        FUZZ_CHECK(registered.size() + 1 + address.size() >= platform::kCommandBufferSize);
        return 0;
    }
    FUZZ_CHECK(line->size() < platform::kCommandBufferSize);
    const std::size_t kept = line->size() - 1 - address.size();
    FUZZ_CHECK(kept <= registered.size());
    FUZZ_CHECK(line->compare(0, kept, registered, 0, kept) == 0);
    FUZZ_CHECK(line->compare(kept, 1 + address.size(), " " + address) == 0);
    // The cut is at a placeholder or nowhere.
    FUZZ_CHECK(kept == registered.size() || registered.compare(kept, 2, "%1") == 0 ||
               registered.compare(kept, 4, "\"%1\"") == 0);
    return 0;
}
