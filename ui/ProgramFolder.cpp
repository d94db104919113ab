/*
 * Finds the program's folder by one scan for the last separator.
 */
#include "ui/ProgramFolder.h"

namespace ui {

authcode::Text ProgramFolder(std::string_view path, char separator,
                             platform::LeadByteRule isLeadByte) {
    std::size_t last = std::string_view::npos;
    for (std::size_t i = 0; i < path.size(); ++i) {
        const auto byte = static_cast<unsigned char>(path[i]);
        if (isLeadByte != nullptr && isLeadByte(byte) && i + 1 < path.size()) {
            // Trail byte skipped; a final lead byte is still tested as a separator.
            ++i;
        } else if (path[i] == separator) {
            last = i;
        }
    }
    if (last == std::string_view::npos) return {};
    const std::string_view folder = path.substr(0, last);
    // "C:\a.exe": last 2, folder "C:", so "C:\" returns; "/a" gives "/".
    if (folder.empty() || folder.back() == ':') return authcode::Text(path.substr(0, last + 1));
    return authcode::Text(folder);
}

}  // namespace ui
