#include "platform/win32/RegistryWin32.h"

#include <cstring>

#include "platform/BrowserCommand.h"

namespace platform {

namespace {

// Closes the key on every path.
class OpenKeyWin32 {
public:
    OpenKeyWin32(HKEY root, const char* subKey)
        : status_(RegOpenKeyExA(root, subKey, 0, KEY_QUERY_VALUE, &key_)) {}
    ~OpenKeyWin32() {
        if (status_ == ERROR_SUCCESS) (void)RegCloseKey(key_);  // nothing to do if it fails
    }
    OpenKeyWin32(const OpenKeyWin32&) = delete;
    OpenKeyWin32& operator=(const OpenKeyWin32&) = delete;
    LONG status() const { return status_; }
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
    LONG status_;
};

}  // namespace

RegistryValueWin32 ReadKeyDefaultValue(HKEY root, const authcode::Text& subKey) {
    RegistryValueWin32 result;
    OpenKeyWin32 key(root, subKey.c_str());
    result.status = key.status();
    if (result.status != ERROR_SUCCESS) return result;

    char buffer[kRegistryBufferSize] = {};
    LONG size = sizeof buffer;
    // RegQueryValueA reads the key's own default value (null sub-key) and fails with
    // ERROR_MORE_DATA when it does not fit.
    result.status = RegQueryValueA(key.get(), nullptr, buffer, &size);
    if (result.status != ERROR_SUCCESS) return result;
    // A stored text need not end in a zero byte. One that fills the whole buffer without it
    // did not fit, and cutting it short would run a different command.
    const std::size_t length = strnlen(buffer, sizeof buffer);
    if (length == sizeof buffer) {
        result.status = ERROR_MORE_DATA;
        return result;
    }
    result.value.assign(buffer, length);
    return result;
}

}  // namespace platform
