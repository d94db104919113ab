// The messages from the catalogues compiled into the program (generated from po/*.po), so that
// the program remains one file. The user's display language chooses, AUTHCODE_LANG overrides.
#include "cli/Messages.h"

#include <windows.h>

#include <cstring>
#include <cwchar>
#include <iterator>
#include <span>

#include "MessageCatalogues.h"

namespace cli {

namespace {

std::span<const catalogues::Entry> chosen;

std::span<const catalogues::Entry> CatalogueNamed(std::wstring_view name) {
    if (name == L"zh_CN") return catalogues::kZhCn;
    if (name == L"zh_TW") return catalogues::kZhTw;
    return {};
}

// Simplified Chinese for the mainland and Singapore, Traditional for Taiwan, Hong Kong and
// Macao; English for every other language.
std::span<const catalogues::Entry> CatalogueOfLanguage(LANGID language) {
    if (PRIMARYLANGID(language) != LANG_CHINESE) return {};
    switch (SUBLANGID(language)) {
        case SUBLANG_CHINESE_TRADITIONAL:
        case SUBLANG_CHINESE_HONGKONG:
        case SUBLANG_CHINESE_MACAU: return catalogues::kZhTw;
        default: return catalogues::kZhCn;
    }
}

}  // namespace

void ChooseMessageLanguage() {
    // "en" (or any name without a catalogue) means English; an empty value means the system's.
    const wchar_t* wanted = _wgetenv(L"AUTHCODE_LANG");
    if (wanted && *wanted) {
        chosen = CatalogueNamed(wanted);
        return;
    }
    chosen = CatalogueOfLanguage(GetUserDefaultUILanguage());
}

const char* Tr(const char* english) {
    for (const catalogues::Entry& entry : chosen) {
        if (std::strcmp(entry.english, english) == 0) return entry.translated;
    }
    return english;
}

}  // namespace cli
