#include "cli/TextFormat.h"

#include <algorithm>
#include <array>
#include <tuple>
#include <utility>

#include "cli/Messages.h"
#include "cli/SystemIo.h"

namespace cli {

namespace {

struct Character {
    std::uint32_t code;
    std::size_t length;  // in bytes
};

Character CharacterAt(std::string_view text, std::size_t i) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80    ? 1
                               : lead >= 0xF0 ? 4
                               : lead >= 0xE0 ? 3
                               : lead >= 0xC0 ? 2
                                              : 1;
    std::uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
        code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    return {code, std::min(length, text.size() - i)};
}

std::size_t CharacterWidth(std::uint32_t code) {
    if (const int system = SystemCharacterWidth(code); system >= 0)
        return static_cast<std::size_t>(system);
    const bool wide = (code >= 0x1100 && code <= 0x115F) || (code >= 0x2E80 && code <= 0xA4CF) ||
                      (code >= 0xAC00 && code <= 0xD7A3) || (code >= 0xF900 && code <= 0xFAFF) ||
                      (code >= 0xFE30 && code <= 0xFE4F) || (code >= 0xFF00 && code <= 0xFF60) ||
                      (code >= 0xFFE0 && code <= 0xFFE6) || code >= 0x1F300;
    return wide ? 2 : 1;
}

// The marks no line may begin with, and those no line may end with (the line-break rules of
// Chinese text, with their ASCII counterparts).
constexpr std::array<std::uint32_t, 30> kClosing = {
    U'，', U'。', U'、', U'；', U'：', U'？', U'！', U'）', U'」', U'』',
    U'》', U'〉', U'】', U'〕', U'”',  U'’',  U'…',  U'—',  U'％', U'·',
    U'～', U',',  U'.',  U';',  U':',  U'?',  U'!',  U')',  U']',  U'}'};
constexpr std::array<std::uint32_t, 14> kOpening = {
    U'（', U'「', U'『', U'《', U'〈', U'【', U'〔', U'“', U'‘', U'(', U'[', U'{', U'＜', U'［'};

bool IsAmong(std::uint32_t code, const auto& marks) {
    return std::find(marks.begin(), marks.end(), code) != marks.end();
}

// Chinese text breaks between any two of its characters; other text only at blanks.
bool BreaksAround(std::uint32_t code) { return code >= 0x2E80 && CharacterWidth(code) == 2; }

// The terms of the catalogues (po/GLOSSARY.md) and the words the messages build from them,
// which a line break would tear apart: Chinese has no blanks to say where a word ends.
constexpr std::string_view kWords[] = {
    // Simplified
    "认证码",
    "处理器",
    "标识",
    "文本",
    "指令",
    "特性",
    "标志",
    "已置位",
    "签名",
    "系列",
    "型号",
    "步进",
    "类型",
    "原始",
    "保留",
    "序列号",
    "虚拟机监控程序",
    "检测到",
    "厂商",
    "虚拟机",
    "宿主机",
    "迁移",
    "固件",
    "设置",
    "启用",
    "禁用",
    "后缀",
    "摘要",
    "服务",
    "系统库",
    "内置",
    "不可用",
    "报告",
    "改变",
    "变化",
    "修改",
    "损坏",
    "文件",
    "参数",
    "选项",
    "退出状态",
    "帮助",
    "用法",
    "输出",
    "写入",
    "命令行",
    "计算机",
    "本机",
    "接口",
    "区域设置",
    "字符集",
    "控制台",
    "管道",
    "字节",
    "字符",
    "十六进制",
    "字符串",
    "数组",
    "对象",
    "数字",
    "布尔值",
    "嵌套",
    "语法错误",
    "先前",
    "当前",
    "较早",
    "较新",
    "可能",
    "完整",
    "读取",
    "提供",
    "更换",
    "同型号",
    "本身",
    "因此",
    "无法",
    "生成",
    "失败",
    // Traditional
    "認證碼",
    "處理器",
    "識別",
    "文字",
    "指令",
    "功能",
    "旗標",
    "已設為",
    "簽章",
    "型號",
    "步進",
    "類型",
    "序號",
    "虛擬機器監控程式",
    "偵測到",
    "廠商",
    "識別碼",
    "虛擬機器",
    "主機",
    "移轉",
    "韌體",
    "設定",
    "啟用",
    "停用",
    "尾碼",
    "服務",
    "程式庫",
    "內建",
    "無法使用",
    "報告",
    "變更",
    "修改",
    "損毀",
    "檔案",
    "引數",
    "選項",
    "結束狀態",
    "說明",
    "輸出",
    "寫入",
    "命令列",
    "電腦",
    "介面",
    "地區設定",
    "字元集",
    "主控台",
    "管線",
    "位元組",
    "位元",
    "字元",
    "十六進位",
    "字串",
    "陣列",
    "物件",
    "數字",
    "布林值",
    "巢狀",
    "語法錯誤",
    "目前",
    "較早",
    "較新",
    "讀取",
    "提供",
    "更換",
    "同型號",
    "因此",
    "產生",
    "失敗",
};

// For each byte of text, whether a line may not break before it: it lies inside a word of
// kWords (the longest that starts at each place, read from the left).
std::vector<bool> InsideWords(std::string_view text) {
    std::vector<bool> inside(text.size(), false);
    for (std::size_t at = 0; at < text.size();) {
        std::size_t longest = 0;
        for (const std::string_view word : kWords) {
            if (word.size() > longest && text.substr(at).starts_with(word)) longest = word.size();
        }
        for (std::size_t k = at + 1; k < at + longest; ++k) inside[k] = true;
        at += longest > 0 ? longest : 1;
    }
    return inside;
}

}  // namespace

std::size_t DisplayWidth(std::string_view text) {
    std::size_t width = 0;
    for (std::size_t i = 0; i < text.size();) {
        const Character c = CharacterAt(text, i);
        width += CharacterWidth(c.code);
        i += c.length;
    }
    return width;
}

std::string WrappedList(std::string_view lead, const std::vector<std::string>& items,
                        std::string_view separator) {
    // A line broken after a separator keeps the separator's mark and drops its blank; an item
    // that is not the last has room left for that mark (a full-width "、" takes two columns).
    const std::string_view mark = separator.substr(0, separator.find_last_not_of(' ') + 1);
    const std::size_t indent = DisplayWidth(lead);
    std::string out(lead), line;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string& item = items[i];
        const std::size_t markAfter = i + 1 < items.size() ? DisplayWidth(mark) : 0;
        if (!line.empty() &&
            indent + DisplayWidth(line) + DisplayWidth(separator) + DisplayWidth(item) + markAfter >
                kLineColumns) {
            out += line;
            out += mark;
            out += "\n" + std::string(indent, ' ');
            line.clear();
        } else if (!line.empty()) {
            line += separator;
        }
        line += item;
    }
    return out + (items.empty() ? Tr("(none)") : line) + "\n";
}

std::string WrappedSentence(std::string_view sentence) {
    // The pieces between the places a line may break, each with the blank that came before it.
    struct Piece {
        std::string text;
        bool blankBefore = false;
        std::uint32_t last = 0;  // its last character
    };
    std::vector<Piece> pieces(1);
    std::uint32_t previous = 0;  // the last character kept; 0 before the first
    bool pendingBlank = false;
    const std::vector<bool> insideWord = InsideWords(sentence);
    for (std::size_t i = 0; i < sentence.size();) {
        const Character c = CharacterAt(sentence, i);
        const std::string_view bytes = sentence.substr(i, c.length);
        const bool withinWord = insideWord[i];
        i += c.length;
        if (c.code == ' ' || c.code == '\n') {
            // A translator's line break between two Chinese characters is no blank at all.
            const bool joinsChinese = c.code == '\n' && BreaksAround(previous) &&
                                      i < sentence.size() &&
                                      BreaksAround(CharacterAt(sentence, i).code);
            if (!joinsChinese && !pieces.back().text.empty()) pendingBlank = true;
            continue;
        }
        const bool mayBreak = pendingBlank || ((BreaksAround(previous) || BreaksAround(c.code)) &&
                                               previous != 0 && !withinWord);
        if (mayBreak && !IsAmong(c.code, kClosing) && !IsAmong(previous, kOpening) &&
            !pieces.back().text.empty()) {
            pieces.push_back({std::string(), pendingBlank});
        } else if (pendingBlank) {
            pieces.back().text += ' ';
        }
        pendingBlank = false;
        pieces.back().text += bytes;
        pieces.back().last = c.code;
        previous = c.code;
    }
    // Greedy lines up to a width. Of the widths that give as few lines as 80 columns do, the
    // one that reads best: no last line of a word or two stranded, then the most lines that
    // end at a mark of punctuation (a clause ends there), then lines of the most even length,
    // then the widest.
    const auto linesUpTo = [&](std::size_t columns) {
        std::vector<std::string> lines(1);
        std::vector<std::uint32_t> lastCharacters(1, 0);
        for (const Piece& piece : pieces) {
            std::string& line = lines.back();
            const std::size_t blank = piece.blankBefore ? 1 : 0;
            if (!line.empty() && DisplayWidth(line) + blank + DisplayWidth(piece.text) > columns) {
                lines.emplace_back();
                lastCharacters.push_back(0);
            } else if (!line.empty() && piece.blankBefore) {
                line += ' ';
            }
            lines.back() += piece.text;
            lastCharacters.back() = piece.last;
        }
        struct Layout {
            std::vector<std::string> lines;
            std::size_t clauseEnds = 0;
        } layout{lines};
        for (std::size_t i = 0; i + 1 < lines.size(); ++i)
            layout.clauseEnds += IsAmong(lastCharacters[i], kClosing);
        return layout;
    };
    constexpr std::size_t kShortestLastLine = 16;
    const auto rank = [&](const auto& layout) {
        const bool stranded =
            layout.lines.size() > 1 && DisplayWidth(layout.lines.back()) < kShortestLastLine;
        std::size_t widest = 0, narrowest = kLineColumns;
        for (const std::string& line : layout.lines) {
            widest = std::max(widest, DisplayWidth(line));
            narrowest = std::min(narrowest, DisplayWidth(line));
        }
        const std::size_t evenness = kLineColumns - (widest - std::min(widest, narrowest));
        return std::tuple<bool, std::size_t, std::size_t>{!stranded, layout.clauseEnds, evenness};
    };
    auto best = linesUpTo(kLineColumns);
    for (std::size_t columns = kLineColumns - 1; columns >= kLineColumns / 2; --columns) {
        auto narrower = linesUpTo(columns);
        if (narrower.lines.size() != best.lines.size()) break;
        if (rank(narrower) > rank(best)) best = std::move(narrower);
    }
    const std::vector<std::string>& lines = best.lines;
    std::string out;
    for (const std::string& line : lines) out += line + "\n";
    return out;
}

}  // namespace cli
