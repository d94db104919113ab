// The fixed look of the main window: positions, sizes, texts, fonts and colours.
#pragma once

#include <windows.h>

namespace ui {

inline constexpr wchar_t kWindowTitle[] = L"股票行情接口取认证特征码";
inline constexpr int kWindowWidth = 256;
inline constexpr int kWindowHeight = 148;

inline constexpr wchar_t kEditBoxInitialText[] = L"认证码";
inline constexpr wchar_t kCopyCaption[] = L"复制认证码";
inline constexpr wchar_t kOpenCaption[] = L"前往认证";
inline constexpr wchar_t kLinkCaption[] = L"接口认证";
inline constexpr wchar_t kTooltipText[] = L"确认";
inline constexpr char kAuthPageAddress[] = "http://" AUTH_SITE_HOST "/authkolvan";

inline constexpr wchar_t kFontFace[] = L"微软雅黑";
inline constexpr int kEditFontHeight = 14;
inline constexpr int kButtonFontHeight = 12;

inline constexpr COLORREF kFieldColour = RGB(0xE6, 0xE6, 0xE6);
inline constexpr COLORREF kCodeColour = RGB(0x2F, 0x2F, 0x2F);

// Command identifiers of the two buttons.
inline constexpr int kCopyButtonId = 3;
inline constexpr int kOpenButtonId = 4;

}  // namespace ui
