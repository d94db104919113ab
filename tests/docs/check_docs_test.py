#!/usr/bin/env python3
"""The docs' checks (check_docs.py) on small fixtures, a table of cases per rule, and the script
rule once on OpenCC's real tables.
Usage: tests/docs/check_docs_test.py"""
import sys
import tempfile
import unittest
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
import check_docs as docs  # noqa: E402

S, T = docs.SIMPLIFIED, docs.TRADITIONAL


def page(*parts):
    return "\n".join(parts) + "\n"


def fenced(info, *lines):
    return "\n".join([f"```{info}", *lines, "```"])


def write_tree(root, files):
    for name, text in files.items():
        path = root / name
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")


class Commands(unittest.TestCase):
    # fence info, block lines                                  the commands compared
    CASES = [
        ("sh", ["make run    # builds, then runs"], ["make run"]),
        ("sh", ["# a comment alone", ""], []),
        ("sh", ['echo "a # b"  # the note'], ['echo "a # b"']),
        ("sh", ["echo ${#list} x#y"], ["echo ${#list} x#y"]),
        ("bash", ["  ./build/x.deb \\"], ["./build/x.deb \\"]),
        (
            "console",
            ["$ authcode-cli --json > r.json   # once", "Then: 286B4B-2C31DD", "$ echo $?", "4"],
            ["authcode-cli --json > r.json", "echo $?"],
        ),
        (
            "powershell",
            [r"Get-AuthenticodeSignature .\a.exe # 签名"],
            [r"Get-AuthenticodeSignature .\a.exe"],
        ),
    ]

    def test_cases(self):
        for info, lines, want in self.CASES:
            with self.subTest(lines=lines):
                self.assertEqual(docs.commands(info, lines), want)

    def test_only_command_fences_count(self):
        text = page(
            "# A",
            fenced("c", "int main(void);"),
            fenced("text", "make run"),
            fenced("sh", "make test"),
        )
        self.assertEqual(docs.sections(text), [(0, "", []), (1, "A", ["make test"])])


ENGLISH = page(
    "[简体中文](docs/zh_CN/README.md)",
    "# The tool",
    fenced("sh", "make run    # builds it", "make test   # tests it"),
    "## Why did my code change?",
    fenced("console", "$ authcode-cli --compare registered.json", "The code changed."),
    "### Two reports",
    "## Many machines",
    fenced("sh", "sudo systemctl enable --now authcode-compare.timer"),
    fenced("c", "int main(void) { return 0; }"),
)


def guide(*replace):
    """The faithful guide, with (old, new) replacements applied."""
    text = page(
        "[English](../../README.md)",
        "# 工具",
        fenced("sh", "make run    # 构建", "make test   # 测试"),
        "## 为什么认证码变了？",
        fenced("console", "$ authcode-cli --compare registered.json", "认证码已改变。"),
        "### 两份报告",
        "## 多台计算机",
        fenced("sh", "sudo systemctl enable --now authcode-compare.timer", "journalctl -b"),
        fenced("c", "int main(void) { return 1; }"),
    )
    for old, new in replace:
        assert old in text, old
        text = text.replace(old, new)
    return text


class Guides(unittest.TestCase):
    # what the guide changes                                     the fault ("" none)
    CASES = [
        ([], ""),
        ([("### 两份报告\n", "")], "headings are not those"),
        ([("### 两份报告", "## 两份报告")], "levels # ## ## ##, where"),
        ([("## 多台计算机", "# 多台计算机")], "headings are not those"),
        (
            [("make test   #", "make tests  #")],
            '"工具" (the English "The tool") lacks the command: make test',
        ),
        ([("make run    #", "make  run   #")], "lacks the command: make run"),
        (
            [("$ authcode-cli --compare", "authcode-cli --compare")],
            "lacks the command: authcode-cli --compare",
        ),
        ([("```sh\nsudo", "```text\nsudo")], "lacks the command: sudo systemctl"),
        # The same command shown in another section is not where the reader needs it.
        (
            [
                ("```sh\nsudo systemctl enable --now authcode-compare.timer\n", "```sh\n"),
                (
                    "### 两份报告\n",
                    "### 两份报告\n```sh\nsudo systemctl enable --now authcode-compare.timer\n```\n",
                ),
            ],
            "lacks the command: sudo systemctl",
        ),
        (
            [
                (
                    "```console\n$ authcode-cli --compare registered.json",
                    "```sh\nauthcode-cli --compare registered.json  # 比较",
                )
            ],
            "",
        ),
    ]

    def test_cases(self):
        for replace, fault in self.CASES:
            with self.subTest(replace=replace):
                faults = docs.check_guide(
                    "README.md", ENGLISH, "docs/zh_CN/README.md", guide(*replace)
                )
                if fault:
                    self.assertTrue(any(fault in f for f in faults), faults)
                else:
                    self.assertEqual(faults, [])


class Links(unittest.TestCase):
    FILES = {
        "README.md": page("# Front", "[using](docs/using.md)"),
        "docs/using.md": page(
            "# Using", "## The tool's JSON", "## 为什么认证码变了？", "## Cost", "## Cost"
        ),
        "docs/window.png": "png",
        "packaging/linux/authcode-cli.1": ".TH",
    }
    # a line of docs/zh_CN/using.md                                    the fault ("" none)
    CASES = [
        ("[工具](../using.md)", ""),
        ("![窗口](../window.png)", ""),
        ("![窗口](../window-linux.png)", "../window-linux.png names no file"),
        ("[手册页](../../packaging/linux/authcode-cli.1)", ""),
        ("[手册页](../../packaging/linux/authcode-cli.zh_CN.1)", "names no file"),
        ("[JSON](../using.md#the-tools-json)", ""),
        ("[为什么](../using.md#为什么认证码变了)", ""),
        ("[second](../using.md#cost-1)", ""),
        ("[third](../using.md#cost-2)", "names no heading of docs/using.md"),
        ("[JSON](../using.md#json)", "names no heading"),
        ("[here](#本页)", ""),
        ("[there](#别处)", "#别处 names no heading of docs/zh_CN/using.md"),
        ("[folder](../../packaging/)", ""),
        ("[site](https://example.com/missing)", ""),
        ("`[code](missing.md)` and\n```sh\n[x](missing.md)\n```", ""),
        ("[a link\nthat wraps](missing.md)", "missing.md names no file"),
        ("[ref]: ../gone.md", "../gone.md names no file"),
        ('<img src="../gone.png" alt="">', "../gone.png names no file"),
    ]

    def test_cases(self):
        for line, fault in self.CASES:
            with self.subTest(line=line), tempfile.TemporaryDirectory() as folder:
                root = Path(folder)
                write_tree(root, {**self.FILES, "docs/zh_CN/using.md": page("# 本页？", line)})
                path = root / "docs/zh_CN/using.md"
                faults = docs.check_links(path, path.read_text(), root)
                if fault:
                    self.assertTrue(any(fault in f for f in faults), faults)
                else:
                    self.assertEqual(faults, [])


class Slugs(unittest.TestCase):
    CASES = [
        ("The tool's JSON", "the-tools-json"),
        ("C++, with CMake or pkg-config", "c-with-cmake-or-pkg-config"),
        ("The .deb", "the-deb"),
        ("`--compare`: two *saved* reports", "--compare-two-saved-reports"),
        ("One machine: a warning from a timer", "one-machine-a-warning-from-a-timer"),
        ("为什么认证码变了？", "为什么认证码变了"),
        ("查看 [下载](x.md) 的签名", "查看-下载-的签名"),
    ]

    def test_cases(self):
        for title, want in self.CASES:
            with self.subTest(title=title):
                self.assertEqual(docs.slug(title), want)


class Languages(unittest.TestCase):
    CASES = [
        ("zh_CN", S),
        ("zh_SG", S),
        ("zh_MY", S),
        ("zh", S),
        ("zh_CN.UTF-8", S),
        ("zh_TW", T),
        ("zh_HK", T),
        ("zh_MO", T),
        ("zh-Hant", T),
        ("zh-Hans-HK", S),
        ("zh_Hant_CN", T),
        ("yue_HK", T),
        ("cmn_TW", T),
        ("en", None),
        ("C", None),
    ]

    def test_cases(self):
        for tag, script in self.CASES:
            with self.subTest(tag=tag):
                self.assertEqual(docs.script_of(tag), script)


GLOSSARY = page(
    "## Terms",
    "",
    "| English | zh_CN | zh_TW | source | not in zh_CN | not in zh_TW |",
    "|---|---|---|---|---|---|",
    "| exit status | 退出状态 | 結束狀態 | coreutils | 退出码 | 退出碼、結束代碼 |",
    "| suffix | 后缀 | 尾碼 | Microsoft |  | 後綴 |",
    "| a row \\| with a pipe | 位 | 位元 | Microsoft |",
    "",
    "| other table | zh_CN |",
    "|---|---|",
    "| not in zh_CN | 文件 |",
)


class Glossary(unittest.TestCase):
    # text                                   its script  the faults' words
    CASES = [
        ("退出状态为 4。", S, []),
        ("退出码为 4。", S, ["退出码"]),
        ("結束代碼為 4，不是退出碼。", T, ["退出碼", "結束代碼"]),
        ("後綴：826194", T, ["後綴"]),
        ("后缀：826194", S, []),
        ("文件", S, []),
    ]

    def test_table(self):
        self.assertEqual(
            docs.glossary_replaced(GLOSSARY),
            {S: {"退出码": "退出状态"}, T: {"退出碼": "結束狀態", "結束代碼": "結束狀態", "後綴": "尾碼"}},
        )

    def test_cases(self):
        replaced = docs.glossary_replaced(GLOSSARY)
        for text, script, words in self.CASES:
            with self.subTest(text=text):
                faults = docs.check_words("f", text, script, replaced)
                self.assertEqual(
                    sorted(f.split(": ")[1].split(" ")[0] for f in faults), sorted(words)
                )

    def test_the_real_glossary_has_the_columns(self):
        glossary = Path(__file__).resolve().parents[2] / "po/GLOSSARY.md"
        replaced = docs.glossary_replaced(glossary.read_text(encoding="utf-8"))
        self.assertIn("退出码", replaced[S])
        self.assertIn("特征位", replaced[S])


# A piece of OpenCC's tables, as they stand in STCharacters and TSCharacters.
ST = docs.parse_opencc_table("发\t發 髮\n台\t臺 檯 颱 台\n了\t了 瞭\n后\t後 后\n这\t這\n")
TS = docs.parse_opencc_table("發\t发\n髮\t发\n臺\t台\n瞭\t瞭 了\n後\t后\n這\t这\n査\t查\n")


class Scripts(unittest.TestCase):
    # text                  its script  the characters of the other script
    CASES = [
        ("台灣的了后查", T, ""),
        ("臺灣的瞭解", T, ""),
        ("这是發", T, "这"),
        ("发发发", T, "发"),
        ("台湾的了后瞭", S, ""),
        ("臺與後", S, "臺後"),
        ("ASCII only", S, ""),
        ("[简体中文](../zh_CN/README.md) · [繁體中文](../zh_TW/README.md)", T, ""),
        ("这是发：README.zh_CN.txt", T, ""),
        ("這是發：README.zh_TW.txt", S, ""),
        ("这是发：README.zh_TW.txt", T, "这发"),
        ("这是发：README.txt", T, "这发"),
    ]

    def test_only_characters(self):
        only = docs.script_only_characters(ST, TS)
        self.assertEqual(only[S], {"发", "这"})
        self.assertEqual(only[T], {"發", "髮", "臺", "後", "這", "査"})

    def test_cases(self):
        only = docs.script_only_characters(ST, TS)
        for text, script, chars in self.CASES:
            with self.subTest(text=text):
                faults = docs.check_script("f", text, script, only)
                self.assertEqual("".join(f.split(": ")[1][0] for f in faults), chars)

    def test_the_real_tables(self):
        # Fails, naming the package, where OpenCC's tables are missing: never skipped.
        only = docs.real_script_tables()
        for ch, script in [
            ("发", S),
            ("这", S),
            ("为", S),
            ("發", T),
            ("這", T),
            ("後", T),
            ("臺", T),
            ("裡", T),
            ("台", None),
            ("了", None),
            ("瞭", None),
            ("后", None),
            ("着", None),
            ("著", None),
            ("系", None),
            ("即", None),
            ("查", None),
            ("旗", None),
            ("乾", None),
            ("峰", None),
            ("群", None),
        ]:
            with self.subTest(ch=ch):
                self.assertEqual([s for s in (S, T) if ch in only[s]], [script] if script else [])


class ChineseTexts(unittest.TestCase):
    FILES = {
        "docs/zh_CN/using.md": "简体",
        "docs/zh_TW/using.md": "繁體",
        "packaging/win32/README.txt": "English",
        "packaging/win32/README.zh_TW.txt": "\ufeff說明",
        "packaging/win32/SDK-README.zh_CN.txt": "说明",
        "packaging/linux/authcode.zh_TW.1": ".TH",
        "packaging/linux/authcode.1": ".TH",
        "po/zh_TW.po": "msgstr",
        "po/po_table.py": "",
        "packaging/linux/a.desktop": page(
            "[Desktop Entry]",
            "Name=股票行情",
            "Name[en]=Quotes",
            "Comment[zh_HK]=顯示",
            "# Comment[zh_TW]=x",
        ),
        "packaging/linux/a.metainfo.xml": page(
            '<component><name>行情</name><summary xml:lang="zh_TW">顯示</summary>',
            '<description xml:lang="zh_HK"><p>段落<em>強調</em></p></description></component>',
        ),
    }
    WANT = [
        ("docs/zh_CN/using.md", "zh_CN", "简体"),
        ("docs/zh_TW/using.md", "zh_TW", "繁體"),
        ("packaging/win32/README.zh_TW.txt", "zh_TW", "說明"),
        ("packaging/win32/SDK-README.zh_CN.txt", "zh_CN", "说明"),
        ("packaging/linux/authcode.zh_TW.1", "zh_TW", ".TH"),
        ("po/zh_TW.po", "zh_TW", "msgstr"),
        ("packaging/linux/a.desktop [zh_CN]", "zh_CN", "股票行情"),
        ("packaging/linux/a.desktop [en]", "en", "Quotes"),
        ("packaging/linux/a.desktop [zh_HK]", "zh_HK", "顯示"),
        ("packaging/linux/a.metainfo.xml [zh_CN]", "zh_CN", "行情"),
        ("packaging/linux/a.metainfo.xml [zh_TW]", "zh_TW", "顯示"),
        ("packaging/linux/a.metainfo.xml [zh_HK]", "zh_HK", "段落"),
        ("packaging/linux/a.metainfo.xml [zh_HK]", "zh_HK", "強調"),
    ]

    def test_which_texts_in_which_language(self):
        with tempfile.TemporaryDirectory() as folder:
            write_tree(Path(folder), self.FILES)
            self.assertEqual(docs.chinese_texts(Path(folder)), self.WANT)


class Tree(unittest.TestCase):
    """The whole check on a small tree: every guided page with both guides passes; each fault
    shows up as one line naming its file."""

    def files(self):
        files = {"po/GLOSSARY.md": GLOSSARY, "README.md": page("# Front", fenced("sh", "make run"))}
        for english, name in docs.GUIDED[1:]:
            files[english] = page("# Page", "## Part", fenced("sh", "authcode-cli"))
        for folder in docs.GUIDE_FOLDERS.values():
            files[f"{folder}/README.md"] = page("# 首页", fenced("sh", "make run  # 运行"))
            for _, name in docs.GUIDED[1:]:
                files[f"{folder}/{name}"] = page("# 页", "## 部分", fenced("sh", "authcode-cli"))
        return files

    # change to the good tree                                           the one fault
    CASES = [
        ({}, None),
        ({"docs/zh_TW/library.md": None}, "docs/zh_TW/library.md: missing"),
        (
            {"docs/zh_CN/README.md": page("# 首页", fenced("sh", "make"))},
            "lacks the command: make run",
        ),
        (
            {"docs/zh_TW/using.md": page("# 頁", "## 部分", fenced("sh", "authcode-cli"), "退出碼")},
            "docs/zh_TW/using.md:6: 退出碼",
        ),
        (
            {"docs/zh_TW/using.md": page("# 頁", "## 这", fenced("sh", "authcode-cli"))},
            "这 is a Simplified-only",
        ),
        (
            {"docs/publishing.md": page("# Publishing", "[x](gone.md)")},
            "docs/publishing.md: the link gone.md",
        ),
    ]

    def test_cases(self):
        only = docs.script_only_characters(ST, TS)
        for change, fault in self.CASES:
            with self.subTest(change=change), tempfile.TemporaryDirectory() as folder:
                files = {**self.files(), **change}
                write_tree(Path(folder), {k: v for k, v in files.items() if v is not None})
                faults = docs.check_tree(Path(folder), only)
                if fault:
                    self.assertEqual(len(faults), 1, faults)
                    self.assertIn(fault, faults[0])
                else:
                    self.assertEqual(faults, [])


if __name__ == "__main__":
    unittest.main()
