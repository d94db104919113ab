// The tool's JSON, through nlohmann-json: reports written with their keys in a fixed order, and
// any file a user hands the tool read with limits, or refused with what is wrong and where.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace cli {

// Keys stay in the order they were set, which is the order the reports document.
using Json = nlohmann::ordered_json;

// One line with no blanks and a newline. Bytes that are not UTF-8 (a file name in the system's
// code page) become U+FFFD, so that what is written is always JSON.
std::string JsonLine(const Json& value);

// Nesting deeper than this is refused: no report comes near it.
inline constexpr int kMaxJsonDepth = 64;

struct JsonParse {
    std::optional<Json> value;
    std::string error;      // when there is no value: what is wrong
    std::size_t byte = 0;   // and the byte where it is (from 1), where one byte is to blame
};

// Strict RFC 8259; a name that repeats means its last value.
JsonParse ParseJson(std::string_view text);

// "a text", "a number", ... for messages about a value of the wrong kind.
const char* JsonKindName(Json::value_t kind);

}  // namespace cli
