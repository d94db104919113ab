// The report's JSON, through nlohmann-json: written with its keys in a fixed order, and read
// with limits, or refused with what is wrong and where, as a value the caller words.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace report {

// Keys stay in the order they were set, which is the order the reports document.
using Json = nlohmann::ordered_json;

// One line with no blanks and a newline. Bytes that are not UTF-8 (a file name in the system's
// code page) become U+FFFD, so that what is written is always JSON.
std::string JsonLine(const Json& value);

// Nesting deeper than this is refused: no report comes near it.
inline constexpr int kMaxJsonDepth = 64;

enum class JsonFaultKind {
    None,
    NestedTooDeeply,   // deeper than kMaxJsonDepth
    EndsEarly,         // the text ends in the middle of a value
    MoreText,          // more text follows the value
    ControlCharacter,  // a text holds a control character that is not escaped
    NotUtf8,           // a text holds a byte that is not UTF-8
    BadEscape,         // a text holds an escape sequence that is not valid
    BadNumber,         // a number is not written as JSON writes numbers
    NumberTooLarge,    // a number beyond a double's range
    Unexpected,        // a character that does not belong where it stands
    Syntax,            // any other fault
};

struct JsonFault {
    JsonFaultKind kind = JsonFaultKind::None;
    std::size_t byte = 0;  // the byte to blame (from 1); 0 where no one byte is
    std::string found;     // Unexpected: that byte's character as people read it
};

struct JsonParse {
    std::optional<Json> value;
    JsonFault fault;  // when there is no value: what is wrong
};

// Strict RFC 8259; a name that repeats means its last value.
JsonParse ParseJson(std::string_view text);

// The kinds of value a report's key holds, as the report's readers name them.
enum class ValueKind { Null, Boolean, Number, Text, List, Object, Other };

ValueKind KindOf(const Json& value);

// JSON's own name of a kind ("string", "array", ...), as the key table is written for others.
const char* JsonTypeName(ValueKind kind);

}  // namespace report
