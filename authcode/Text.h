// The byte-based text and byte-sequence types of the code, and the operations on them.
// Positions count bytes from 1; counts and positions are signed 32-bit, as callers pass them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace authcode {

// 8-bit text in the system's ANSI code page, never holding a zero byte.
// An absent text and an empty text are the same thing.
using Text = std::string;

// A byte sequence with an explicit length; may hold zero bytes.
using Bytes = std::vector<std::uint8_t>;

Text LeftText(std::string_view text, std::int32_t n);
Text RightText(std::string_view text, std::int32_t n);
Text MiddleText(std::string_view text, std::int32_t start, std::int32_t n);
Text ConcatText(std::initializer_list<std::string_view> parts);

// Case conversion of ASCII letters only; a byte of 0x80 or above is a lead byte,
// so it and the byte after it pass unchanged.
Text UpperText(std::string_view text);
Text LowerText(std::string_view text);

Bytes TextToBytes(std::string_view text);
Text BytesToText(const Bytes& bytes);
Bytes ZeroBytes(std::int32_t n);

}  // namespace authcode
