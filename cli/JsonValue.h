// A small strict JSON reader (RFC 8259) for the tool's own reports: the whole text becomes one
// tree of values, or an error that says what is wrong and where.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

struct JsonValue {
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    std::string text;                // a string's bytes in UTF-8, or a number as written
    std::vector<JsonValue> items;    // an array's elements, or an object's member values
    std::vector<std::string> keys;   // an object's member names, beside their values in items

    // The member named key (the last one, as most readers do, when a name repeats), or nullptr.
    const JsonValue* Find(std::string_view key) const;
};

// Nesting deeper than this is refused, so that no input can exhaust the stack.
inline constexpr int kMaxJsonDepth = 64;

struct JsonParse {
    std::optional<JsonValue> value;
    std::string error;  // when there is no value: what is wrong, with the byte where it is
};

JsonParse ParseJson(std::string_view text);

// Appends one Unicode character (below 0x110000) as UTF-8.
void AppendUtf8(std::string& out, std::uint32_t code);

// "a text", "a number", ... for messages about a value of the wrong kind.
const char* JsonKindName(JsonValue::Kind kind);

}  // namespace cli
