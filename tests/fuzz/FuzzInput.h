// Reads typed values off the front of a fuzzer's input, and the rest as text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

namespace fuzz {

class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    template <typename T>
    T Take() {
        T value{};
        const std::size_t n = size_ < sizeof(T) ? size_ : sizeof(T);
        if (n != 0) std::memcpy(&value, data_, n);
        data_ += n;
        size_ -= n;
        return value;
    }

    // Up to maxBytes of the input as a text; at most everything that is left.
    std::string TakeText(std::size_t maxBytes) {
        const std::size_t n = size_ < maxBytes ? size_ : maxBytes;
        std::string text(reinterpret_cast<const char*>(data_), n);
        data_ += n;
        size_ -= n;
        return text;
    }

    std::string Rest() { return TakeText(size_); }

private:
    const std::uint8_t* data_;
    std::size_t size_;
};

// Aborts, so that the fuzzer records the input, when a property does not hold.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "property failed: %s (%s:%d)\n", #condition, __FILE__, __LINE__); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (0)

}  // namespace fuzz
