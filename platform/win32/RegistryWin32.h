// Reading a registry key's default value, as the ".htm" browser fallback needs it.
#pragma once

#include <windows.h>

#include "authcode/Text.h"

namespace platform {

struct RegistryValueWin32 {
    LONG status = ERROR_SUCCESS;  // ERROR_SUCCESS, or why there is no value
    authcode::Text value;         // at most 259 bytes; only meaningful with ERROR_SUCCESS
};

// The default value of root\subKey. A key that cannot be opened gives the error of opening
// it; a value that is not text or does not fit 260 bytes with its zero byte gives the query's
// error, so nothing is ever built from bytes that were not read.
RegistryValueWin32 ReadKeyDefaultValue(HKEY root, const authcode::Text& subKey);

}  // namespace platform
