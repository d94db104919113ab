#!/usr/bin/env python3
"""The publisher's signatures, with throw-away keys made here (tests/release/make-test-keys) and
removed at the end: scripts/package-win32 on copies of the unsigned build, with and without keys
and with each kind of wrong key; the library's download (package-win32 --sdk) with small stand-in
DLLs built here; scripts/verify-release on genuine and tampered downloads; and the
signed programs under Wine, against the unsigned ones and the Linux build. BUILD_DIR itself is
only read.

Usage: signing_test.py BUILD_DIR WINE_BUILD_DIR LINUX_CLI
  BUILD_DIR       build/win32 after `make package-win32` without keys
  WINE_BUILD_DIR  a build of the same sources that Wine runs here (build/win32, or
                  build/win32-x64 where 32-bit Wine cannot run)
  LINUX_CLI       the Linux build's authcode-cli, whose code the signed programs must show
"""
import io
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import zipfile
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.dont_write_bytecode = True
sys.path.insert(0, str(ROOT / "scripts"))
from release.programs import PROGRAMS  # noqa: E402
from release.sign import SETTINGS  # noqa: E402
from release.wheel import record_faults, record_line_hash  # noqa: E402

KEY_SETTINGS = SETTINGS + ("MINISIGN_KEY",)
EPOCH = 1700000000  # 2023-11-14 22:13:20 UTC, the signing time written into every signature here
SIGNING_TIME = "Signing time: Nov 14 22:13:20 2023 GMT"


def fail(message):
    print(f"FAIL: {message}", file=sys.stderr)
    sys.exit(1)


def run(*args, env=None, cwd=None):
    """(exit status, stdout and stderr together) of a command."""
    done = subprocess.run(
        [str(a) for a in args],
        stdout=subprocess.PIPE,
        stderr=subprocess.STDOUT,
        text=True,
        errors="replace",
        env=env,
        cwd=cwd,
    )
    return done.returncode, done.stdout


def cache_value(build, name):
    cache = (build / "CMakeCache.txt").read_text() if (build / "CMakeCache.txt").is_file() else ""
    m = re.search(rf"^{name}:[A-Z]*=(.*)$", cache, re.M)
    return m.group(1) if m else ""


def flip(path, offset):
    """One bit of the byte at OFFSET turned over."""
    data = bytearray(path.read_bytes())
    data[offset] ^= 1
    path.write_bytes(data)


class Rows:
    failed = False

    def row(self, name, problems):
        """PROBLEMS: what went wrong (empty texts are left out); the row passes without any."""
        problems = [p for p in problems if p]
        if problems:
            print(f"FAIL {name}: {' '.join(problems)}")
            self.failed = True
        else:
            print(f"PASS {name}")
        sys.stdout.flush()


class Release:
    """Copies of the unsigned build in TMP, packed and checked with the test keys in KEYS."""

    def __init__(self, build, tmp, keys, zip_name):
        self.build, self.tmp, self.keys, self.zip = build, tmp, keys, zip_name
        self.files = list(PROGRAMS) + [zip_name, "SHA256SUMS"]
        self.signer = {
            "SIGN_KEY": keys / "sign.key",
            "SIGN_CERT": keys / "sign.pem",
            "SOURCE_DATE_EPOCH": EPOCH,
            "MINISIGN_KEY": keys / "minisign.key",
        }

    def copy(self, name):
        """A release folder with copies of the unsigned programs, as package-win32 finds a build."""
        folder = self.tmp / name
        folder.mkdir(parents=True, exist_ok=True)
        for f in ("CMakeCache.txt",) + PROGRAMS:
            shutil.copy(self.build / f, folder / f)
        return folder

    def pack(self, folder, **settings):
        """package-win32 on FOLDER with only the keys given (none of the caller's): without them it
        packs as `make package-win32` did. Returns its exit status and messages."""
        env = {k: v for k, v in os.environ.items() if k not in KEY_SETTINGS}
        env.update({k: str(v) for k, v in settings.items()})
        return run(ROOT / "scripts/package-win32", folder, env=env)

    def same(self, folder, names, other=None):
        """The files of NAMES that differ between FOLDER and OTHER (the build by default). The
        build's SHA256SUMS may list more downloads than the copy packs: only the lines of the
        files the copy lists are compared."""
        other = other or self.build
        problems = []
        for name in names:
            a, b = folder / name, other / name
            if name == "SHA256SUMS" and other == self.build and a.is_file() and b.is_file():
                mine = a.read_text().splitlines()
                listed = {line.split()[1] for line in mine}
                equal = mine == [l for l in b.read_text().splitlines() if l.split()[1] in listed]
            else:
                equal = a.is_file() and b.is_file() and a.read_bytes() == b.read_bytes()
            if not equal:
                problems.append(f"{name} differs;")
        return " ".join(problems)

    def signed_by_test_ca(self, path):
        """What is wrong with the signature of PATH."""
        problems = []
        status, out = run("osslsigncode", "verify", "-CAfile", self.keys / "ca.pem", "-in", path)
        if status != 0:
            problems.append(
                f"{path} does not verify against the test CA: " + "\n".join(out.splitlines()[-3:])
            )
        if (
            run("osslsigncode", "verify", "-CAfile", self.keys / "other-ca.pem", "-in", path)[0]
            == 0
        ):
            problems.append(f"{path} verifies against another CA")
        if SIGNING_TIME not in out:
            problems.append(
                f"{path} is not signed at SOURCE_DATE_EPOCH: "
                + " ".join(l for l in out.splitlines() if "Signing time" in l)
            )
        return " ".join(problems)

    def unsigned_is_build(self, folder):
        """The programs with the signature removed, against the unsigned build."""
        problems = []
        removed = self.tmp / "removed.exe"
        for name in PROGRAMS:
            removed.unlink(missing_ok=True)
            status, _ = run(
                "osslsigncode", "remove-signature", "-in", folder / name, "-out", removed
            )
            if status != 0 or removed.read_bytes() != (self.build / name).read_bytes():
                problems.append(f"{name} without its signature is not the unsigned build's;")
        return " ".join(problems)

    def zip_holds(self, folder):
        """The programs in its zip against the programs beside it."""
        with zipfile.ZipFile(folder / self.zip) as z:
            return " ".join(
                f"{name} in the zip is not the one beside it;"
                for name in PROGRAMS
                if z.read(name) != (folder / name).read_bytes()
            )

    def sums_signed(self, folder):
        """SHA256SUMS checks, and its signature verifies with the test key only."""
        problems = []
        if run("sha256sum", "--quiet", "-c", "SHA256SUMS", cwd=folder)[0] != 0:
            problems.append("sha256sum -c SHA256SUMS fails;")
        sums = folder / "SHA256SUMS"
        if run("minisign", "-Vq", "-p", self.keys / "minisign.pub", "-m", sums)[0] != 0:
            problems.append("SHA256SUMS.minisig does not verify;")
        if run("minisign", "-Vq", "-p", self.keys / "other-minisign.pub", "-m", sums)[0] == 0:
            problems.append("it verifies with another key;")
        return " ".join(problems)


def check_packing(rows, release):
    """package-win32 with keys, without, and again over an earlier run. Returns the signed folder."""
    signed = release.copy("signed")
    status, out = release.pack(signed, **release.signer)
    rows.row(
        "signed: exit 0, the programs verify against the test CA, signed at SOURCE_DATE_EPOCH",
        [out if status else ""] + [release.signed_by_test_ca(signed / n) for n in PROGRAMS],
    )
    rows.row(
        "signed: the signature removed gives the unsigned build",
        [release.unsigned_is_build(signed)],
    )
    digest = run("sha256sum", signed / "authcode.exe")[1].split()[0]
    rows.row(
        "signed: the zip holds the signed programs, SHA256SUMS lists the signed files",
        [
            release.zip_holds(signed),
            ""
            if f"{digest}  authcode.exe" in (signed / "SHA256SUMS").read_text()
            else "SHA256SUMS lacks the signed authcode.exe",
            release.sums_signed(signed),
        ],
    )
    flipped = release.tmp / "flipped"
    shutil.copytree(signed, flipped)
    flip(flipped / "SHA256SUMS", 10)
    verifies = (
        run("minisign", "-Vq", "-p", release.keys / "minisign.pub", "-m", flipped / "SHA256SUMS")[0]
        == 0
    )
    rows.row(
        "signed: one flipped byte in SHA256SUMS fails its signature",
        ["it still verifies" if verifies else ""],
    )

    again = release.copy("again")
    release.pack(again, **release.signer)
    rows.row(
        "signed twice with the same key: the same bytes",
        [release.same(again, release.files + ["SHA256SUMS.minisig"], signed)],
    )

    unsigned = release.copy("unsigned")
    _, out = release.pack(unsigned)
    lines = out.splitlines()
    rows.row(
        "no key: the release is the unsigned one, and each step says so in one line",
        [
            release.same(unsigned, release.files),
            "a SHA256SUMS.minisig was written;"
            if (unsigned / "SHA256SUMS.minisig").exists()
            else "",
            ""
            if sum("not signed" in l for l in lines) == 2 and len(lines) == 3
            else f"it printed: {out}",
        ],
    )

    release.pack(again)
    rows.row(
        "no key after a signed run: the signatures are gone, the release is the unsigned one",
        [
            release.same(again, release.files),
            "SHA256SUMS.minisig is left" if (again / "SHA256SUMS.minisig").exists() else "",
        ],
    )
    ok = (
        release.pack(again, **release.signer)[0] == 0
        and release.pack(again, **release.signer)[0] == 0
    )
    rows.row(
        "signed over a signed run: one signature, the same bytes as signed once",
        [
            "" if ok else "package-win32 failed;",
            release.same(again, release.files + ["SHA256SUMS.minisig"], signed),
        ],
    )
    return signed


def check_wrong_keys(rows, release):
    """Each wrong key fails with its message before anything is signed or packed."""
    keys, root = release.keys, ROOT
    sign = {"SIGN_KEY": keys / "sign.key", "SIGN_CERT": keys / "sign.pem"}
    cases = [
        (
            "wrong key",
            "is not the key of the certificate",
            {"SIGN_KEY": keys / "other.key", "SIGN_CERT": keys / "sign.pem"},
        ),
        (
            "expired certificate",
            "expired on Feb  1 00:00:00 2020",
            dict(sign, SIGN_CERT=keys / "expired.pem"),
        ),
        (
            "certificate not valid yet",
            "is valid only from Jan  1 00:00:00 2099",
            dict(sign, SIGN_CERT=keys / "not-yet.pem"),
        ),
        (
            "certificate not for code signing",
            "is not for code signing",
            dict(sign, SIGN_CERT=keys / "server.pem"),
        ),
        (
            "missing key file",
            f"SIGN_KEY names {keys}/none.key, which is no readable file",
            dict(sign, SIGN_KEY=keys / "none.key"),
        ),
        (
            "missing certificate file",
            f"SIGN_CERT names {keys}/none.pem, which is no readable file",
            dict(sign, SIGN_CERT=keys / "none.pem"),
        ),
        (
            "a certificate without its key",
            "SIGN_CERT is set but SIGN_KEY is not",
            {"SIGN_CERT": keys / "sign.pem"},
        ),
        (
            "a key inside the source tree",
            "inside the source tree",
            dict(sign, SIGN_KEY=root / "README.md"),
        ),
        (
            "missing minisign key",
            f"MINISIGN_KEY names {keys}/none.key, which is no readable file",
            dict(sign, MINISIGN_KEY=keys / "none.key"),
        ),
    ]
    for name, message, settings in cases:
        folder = release.copy("wrong-" + name.replace(" ", "-"))
        status, out = release.pack(folder, **settings)
        left = sorted(set(os.listdir(folder)) - {"CMakeCache.txt", *PROGRAMS})
        rows.row(
            f"{name}: the build fails with its message, nothing signed or packed",
            [
                "exit 0;" if status == 0 else "",
                "" if message in out else f"it said: {out};",
                release.same(folder, PROGRAMS),
                f"it left {' '.join(left)}" if left else "",
            ],
        )


def check_verify_release(rows, release, signed):
    """scripts/verify-release against the unsigned build, on genuine and tampered downloads."""
    keys, build, tmp, zip_name = release.keys, release.build, release.tmp, release.zip
    tampered = tmp / "tampered"
    tampered.mkdir()
    shutil.copy(signed / "authcode.exe", tampered / "code-changed.exe")
    flip(tampered / "code-changed.exe", 2000)
    for source, out, cert, key in (
        (build / "argv_logger.exe", "other-program.exe", "sign.pem", "sign.key"),
        (build / "authcode.exe", "other-publisher.exe", "other-publisher.pem", "other.key"),
    ):
        run(
            "osslsigncode",
            "sign",
            "-certs",
            keys / cert,
            "-key",
            keys / key,
            "-in",
            source,
            "-out",
            tampered / out,
        )
    with zipfile.ZipFile(signed / zip_name) as src, zipfile.ZipFile(
        tampered / zip_name, "w"
    ) as dst:
        for info in src.infolist():
            data = src.read(info.filename)
            dst.writestr(
                info,
                data + b"\r\nrun setup.exe first\r\n" if info.filename == "README.txt" else data,
            )

    def verify(*args):
        return run(
            ROOT / "scripts/verify-release",
            "--ca",
            keys / "ca.pem",
            "--publisher",
            keys / "sign.pem",
            "--built",
            build,
            *args,
        )

    cases = [  # the file, the exit status, what the output must hold
        (
            signed / zip_name,
            0,
            f"OK   {signed / zip_name}: authcode-cli.exe: signed by /CN=authcode test "
            "publisher; without the signature it is authcode-cli.exe",
        ),
        (
            signed / "authcode.exe",
            0,
            f"without the signature it is authcode.exe of the build in {build}",
        ),
        (tampered / "code-changed.exe", 1, "its signature does not verify"),
        (tampered / "other-program.exe", 1, "but without the signature it is neither program"),
        (tampered / "other-publisher.exe", 1, "Leaf hash match: failed"),
        (build / "authcode.exe", 1, "it carries no signature"),
        (tampered / zip_name, 1, "README.txt differs from the one of the build"),
    ]
    for file, want, message in cases:
        status, out = verify(file)
        shown = str(file).removeprefix(f"{tmp}/")
        rows.row(
            f"verify-release {shown}: exit {want}",
            [
                "" if status == want else f"exit {status};",
                "" if message in out else f"it said: {out}",
            ],
        )
    status, out = run(
        ROOT / "scripts/verify-release",
        "--ca",
        keys / "other-ca.pem",
        "--built",
        build,
        signed / "authcode.exe",
    )
    rows.row(
        "verify-release against another CA: exit 1",
        [
            "" if status == 1 else f"exit {status};",
            "" if "does not verify against" in out else f"it said: {out}",
        ],
    )


def check_under_wine(rows, release, wine_build, linux_cli, host):
    """The build Wine runs, signed as a release is: the same code from the signed command-line
    tool as from the unsigned one and the Linux build, and the signed window passes the window test.
    """
    wine_signed = release.tmp / "wine-signed"
    wine_signed.mkdir()
    for name in PROGRAMS + ("argv_logger.exe",):
        shutil.copy(wine_build / name, wine_signed / name)
    env = dict(
        {k: v for k, v in os.environ.items() if k not in KEY_SETTINGS},
        SIGN_KEY=str(release.keys / "sign.key"),
        SIGN_CERT=str(release.keys / "sign.pem"),
        SOURCE_DATE_EPOCH=str(EPOCH),
    )
    status, out = run(ROOT / "scripts/sign-win32", wine_signed, env=env)
    rows.row(
        "sign-win32 on the build Wine runs",
        [out if status else ""] + [release.signed_by_test_ca(wine_signed / n) for n in PROGRAMS],
    )

    wine_env = dict(os.environ, WINEPREFIX=str(wine_build / "wineprefix"))

    def run_cli(program, args):
        status, out = run(ROOT / "tests/win32/wine-run", program, *args, env=wine_env)
        return out.replace("\r", "") + f"exit {status}"

    linux_code = run(linux_cli)[1].strip()
    for args in ([], ["--explain"]):
        want = run_cli(wine_build / "authcode-cli.exe", args)
        got = run_cli(wine_signed / "authcode-cli.exe", args)
        rows.row(
            f"signed authcode-cli.exe {' '.join(args) or '(no options)'} under Wine: as unsigned, "
            "the Linux build's code",
            [
                "" if got == want else f"signed: {got}; unsigned: {want};",
                ""
                if linux_code in got
                else f"the Linux build's code {linux_code} is not in: {got}",
            ],
        )
    status, out = run(
        ROOT / "tests/win32/window_test.sh", wine_signed, linux_cli, f"http://{host}/authkolvan"
    )
    rows.row(
        "signed authcode.exe under Wine: the window test (its code, buttons, clipboard)",
        [out if status else ""],
    )


FAKE_LIBRARY = """__declspec(dllexport) int authcode_version(void) { return %s; }
"""
FAKE_IMPORTER = """__declspec(dllimport) int other_version(void);
__declspec(dllexport) int authcode_version(void) { return other_version(); }
"""
COMPILERS = (("x86", "i686-w64-mingw32-gcc"), ("x64", "x86_64-w64-mingw32-gcc"))


# The read-me given to package-win32 --sdk, its translations beside it, as written; the wheel's
# name stands where the text says @WHEEL@.
READ_ME = {
    "README.txt": "the SDK\npython -m pip install @WHEEL@\n",
    "README.zh_CN.txt": "认证码 SDK\n第二行\n",
    "README.zh_TW.txt": "認證碼 SDK\n第二行\n",
}


class Sdk:
    """Small stand-ins for the library's files (a DLL of one function per architecture, built
    here), packed with copies of the build's programs by package-win32 --sdk."""

    def __init__(self, release):
        self.release = release
        self.inputs = release.tmp / "sdk-inputs"
        self.version = cache_value(release.build, "CMAKE_PROJECT_VERSION")
        self.zip = f"authcode-sdk-win32-{self.version}.zip"
        self.wheel = f"cpuid_authcode-{self.version}-py3-none-win32.win_amd64.whl"
        self.inputs.mkdir()
        (self.inputs / "authcode.h").write_text("int authcode_version(void);\n")
        for name, text in READ_ME.items():
            (self.inputs / name).write_text(text, encoding="utf-8")
        self.build_library(self.inputs, FAKE_LIBRARY % 1)
        self.make_wheel(self.inputs)

    def make_wheel(self, folder):
        """FOLDER/WHEEL holding the module, FOLDER's two DLLs and a RECORD of them, as pip wheel
        writes one."""
        files = {"authcode/__init__.py": b"VERSION = 1\n"}
        for arch, _ in COMPILERS:
            files[f"authcode/{arch}/authcode.dll"] = (folder / arch / "authcode.dll").read_bytes()
        record = f"authcode-{self.version}.dist-info/RECORD"
        files[record] = (
            "".join(f"{n},{record_line_hash(d)},{len(d)}\n" for n, d in files.items()).encode()
            + f"{record},,\n".encode()
        )
        with zipfile.ZipFile(folder / self.wheel, "w", zipfile.ZIP_DEFLATED) as z:
            for name, data in files.items():
                z.writestr(zipfile.ZipInfo(name, date_time=(2020, 1, 1, 0, 0, 0)), data)

    def build_library(self, folder, source, *link):
        """FOLDER/x86 and FOLDER/x64, each holding authcode.dll, authcode.lib and authcode.def."""
        (folder / "lib.c").write_text(source)
        for arch, compiler in COMPILERS:
            (folder / arch).mkdir(parents=True, exist_ok=True)
            (folder / arch / "authcode.def").write_text(
                "LIBRARY authcode.dll\nEXPORTS\n  authcode_version\n"
            )
            status, out = run(
                compiler,
                "-shared",
                "-s",
                "-o",
                folder / arch / "authcode.dll",
                folder / "lib.c",
                *[folder / arch / f for f in link],
                "-Wl,--no-insert-timestamp",
                f"-Wl,--out-implib,{folder / arch / 'authcode.lib'}",
            )
            if status != 0:
                fail(f"could not build the stand-in library with {compiler}: {out}")

    def copy(self, name, inputs=None):
        """A release folder as Release.copy, with its own copy of the library's files (signing
        replaces the DLLs where they are). Returns the folder and the --sdk arguments."""
        folder = self.release.copy(name)
        libraries = self.release.tmp / f"{name}-sdk"
        for arch, _ in COMPILERS:
            shutil.copytree((inputs or self.inputs) / arch, libraries / arch)
        return folder, [
            "--sdk",
            libraries / "x86",
            libraries / "x64",
            (inputs or self.inputs) / self.wheel,
            self.inputs / "authcode.h",
            self.inputs / "README.txt",
        ]

    def pack(self, name, inputs=None, **settings):
        folder, sdk = self.copy(name, inputs)
        env = {k: v for k, v in os.environ.items() if k not in KEY_SETTINGS}
        env.update({k: str(v) for k, v in settings.items()})
        status, out = run(ROOT / "scripts/package-win32", *sdk, folder, env=env)
        return folder, sdk, status, out


def check_sdk(rows, release):
    """package-win32 --sdk: the library's zip beside the programs', signed with them, listed in
    the same SHA256SUMS, and checked by verify-release."""
    sdk = Sdk(release)
    names = [
        "include/authcode.h",
        "x86/authcode.dll",
        "x86/authcode.lib",
        "x86/authcode.def",
        "x86/pkgconfig/authcode.pc",
        "x64/authcode.dll",
        "x64/authcode.lib",
        "x64/authcode.def",
        "x64/pkgconfig/authcode.pc",
        "cmake/authcodeConfig.cmake",
        "cmake/authcodeConfigVersion.cmake",
        "csharp/AuthCode.cs",
        "authcode-vectors.txt",
        sdk.wheel,
        *READ_ME,
    ]
    unsigned, arguments, status, out = sdk.pack("sdk-unsigned")
    with zipfile.ZipFile(release.build / release.zip) as z:
        date = z.infolist()[0].date_time
    problems = ["" if status == 0 else f"exit {status}: {out}"]
    if status == 0:
        with zipfile.ZipFile(unsigned / sdk.zip) as z:
            problems += [
                "" if z.namelist() == names else f"it holds {z.namelist()};",
                ""
                if {i.date_time for i in z.infolist()} == {date}
                else "its entries are not dated as the build's zip;",
                ""
                if all(
                    z.read(f"{a}/{n}") == (Path(arguments[i + 1]) / n).read_bytes()
                    for i, (a, _) in enumerate(COMPILERS)
                    for n in ("authcode.dll", "authcode.lib")
                )
                else "a library file differs from the one given;",
                ""
                if z.read(sdk.wheel) == (sdk.inputs / sdk.wheel).read_bytes()
                else "the wheel differs from the one given;",
                *(
                    ""
                    if z.read(name)
                    == (
                        "\ufeff" + text.replace("@WHEEL@", sdk.wheel).replace("\n", "\r\n")
                    ).encode()
                    else f"{name} reads {z.read(name)!r};"
                    for name, text in READ_ME.items()
                ),
            ]
        problems += [
            release.same(unsigned, PROGRAMS + (release.zip,)),
            ""
            if [l.split()[1] for l in (unsigned / "SHA256SUMS").read_text().splitlines()]
            == [release.zip, sdk.zip, *PROGRAMS]
            else "SHA256SUMS does not list both zips;",
            ""
            if run("sha256sum", "--quiet", "-c", "SHA256SUMS", cwd=unsigned)[0] == 0
            else "sha256sum -c SHA256SUMS fails;",
        ]
    rows.row(
        "SDK: its zip in order, dated as the programs', the programs' zip unchanged, "
        "SHA256SUMS lists both",
        problems,
    )

    again, arguments, _, _ = sdk.pack("sdk-again")
    rows.row(
        "SDK packed again from copies made later: the same bytes",
        [release.same(again, [sdk.zip, "SHA256SUMS"], unsigned)],
    )

    signed, arguments, status, out = sdk.pack("sdk-signed", **release.signer)
    problems = [out if status else ""]
    if status == 0:
        removed = release.tmp / "removed.dll"
        with zipfile.ZipFile(signed / sdk.zip) as z, zipfile.ZipFile(unsigned / sdk.zip) as plain:
            for arch, _ in COMPILERS:
                member = release.tmp / f"{arch}-member.dll"
                member.write_bytes(z.read(f"{arch}/authcode.dll"))
                problems.append(release.signed_by_test_ca(member))
                removed.unlink(missing_ok=True)
                run("osslsigncode", "remove-signature", "-in", member, "-out", removed)
                if not removed.is_file() or removed.read_bytes() != plain.read(
                    f"{arch}/authcode.dll"
                ):
                    problems.append(
                        f"{arch}/authcode.dll without its signature is not the unsigned one;"
                    )
            signed_wheel = z.read(sdk.wheel)
        with zipfile.ZipFile(io.BytesIO(signed_wheel)) as w, zipfile.ZipFile(
            sdk.inputs / sdk.wheel
        ) as given:
            for arch, _ in COMPILERS:
                name = f"authcode/{arch}/authcode.dll"
                if (
                    w.read(name)
                    != (Path(arguments[1 if arch == "x86" else 2]) / "authcode.dll").read_bytes()
                ):
                    problems.append(f"the wheel's {name} is not the signed one;")
            problems += [
                f"the wheel's RECORD is wrong for {', '.join(record_faults(signed_wheel))};"
                if record_faults(signed_wheel)
                else "",
                ""
                if w.read("authcode/__init__.py") == given.read("authcode/__init__.py")
                else "the wheel's module differs;",
            ]
        problems += [
            release.sums_signed(signed),
            ""
            if "signed authcode.exe authcode-cli.exe x86/authcode.dll x64/authcode.dll as" in out
            else f"it said: {out}",
        ]
    rows.row(
        "SDK signed: both DLLs verify against the test CA, signed at SOURCE_DATE_EPOCH, the "
        "signature removed gives the unsigned ones, the wheel holds them with its RECORD updated, "
        "SHA256SUMS signed",
        problems,
    )

    def verify(built, *files):
        return run(
            ROOT / "scripts/verify-release",
            "--ca",
            release.keys / "ca.pem",
            "--publisher",
            release.keys / "sign.pem",
            "--built",
            built,
            *files,
        )

    tampered = release.tmp / "sdk-tampered"
    tampered.mkdir()
    with zipfile.ZipFile(signed / sdk.zip) as src, zipfile.ZipFile(tampered / sdk.zip, "w") as dst:
        for info in src.infolist():
            data = src.read(info.filename)
            dst.writestr(
                info, data + b"#define AUTHCODE_LOG 1\n" if info.filename.endswith(".h") else data
            )
    wheel_tampered = release.tmp / "sdk-wheel-tampered"
    wheel_tampered.mkdir()
    with zipfile.ZipFile(signed / sdk.zip) as src, zipfile.ZipFile(
        wheel_tampered / sdk.zip, "w"
    ) as dst:
        for info in src.infolist():
            data = src.read(info.filename)
            if info.filename == sdk.wheel:
                out = io.BytesIO()
                with zipfile.ZipFile(io.BytesIO(data)) as w, zipfile.ZipFile(out, "w") as changed:
                    for item in w.infolist():
                        extra = b"import os\n" if item.filename.endswith("__init__.py") else b""
                        changed.writestr(item, w.read(item) + extra)
                data = out.getvalue()
            dst.writestr(info, data)
    cases = [  # the files, the exit status, what the output must hold
        (
            (signed / sdk.zip,),
            0,
            f"{sdk.wheel}: authcode/x86/authcode.dll: signed by /CN=authcode test publisher",
        ),
        ((wheel_tampered / sdk.zip,), 1, f"{sdk.wheel}: authcode/__init__.py"),
        (
            (signed / sdk.zip, signed / release.zip),
            0,
            f"OK   {signed / sdk.zip}: x64/authcode.dll: signed by /CN=authcode test publisher; "
            "without the signature it is x64/authcode.dll of the build in",
        ),
        ((tampered / sdk.zip,), 1, "include/authcode.h differs from the one of the build"),
        ((unsigned / sdk.zip,), 1, "x86/authcode.dll: it carries no signature"),
    ]
    for files, want, message in cases:
        status, out = verify(unsigned, *files)
        rows.row(
            f"verify-release {' '.join(str(f).removeprefix(f'{release.tmp}/') for f in files)}: exit {want}",
            [
                "" if status == want else f"exit {status};",
                "" if message in out else f"it said: {out}",
            ],
        )

    # A library that imports one beyond the system's, built and signed so: verify-release names it.
    importer = release.tmp / "sdk-importer"
    importer.mkdir()
    (importer / "other.c").write_text(
        "__declspec(dllexport) int other_version(void) { return 2; }\n"
    )
    for arch, compiler in COMPILERS:
        (importer / arch).mkdir()
        run(
            compiler,
            "-shared",
            "-s",
            "-o",
            importer / arch / "other.dll",
            importer / "other.c",
            f"-Wl,--out-implib,{importer / arch / 'other.lib'}",
        )
    sdk.build_library(importer, FAKE_IMPORTER, "other.lib")
    sdk.make_wheel(importer)
    built, _, _, _ = sdk.pack("sdk-importer-built", importer)
    bad, _, status, out = sdk.pack("sdk-importer-signed", importer, **release.signer)
    status, out = verify(built, bad / sdk.zip) if status == 0 else (status, out)
    rows.row(
        "verify-release on a signed library that imports other.dll: exit 1, naming it",
        [
            "" if status == 1 else f"exit {status};",
            "" if "imports libraries beyond the system's: other.dll" in out else f"it said: {out}",
        ],
    )

    # Inputs that cannot make the SDK: each fails with its message, before anything is signed.
    folder, arguments = sdk.copy("sdk-swapped")
    swapped = arguments[:1] + [arguments[2], arguments[1]] + arguments[3:]
    missing = arguments[:3] + [release.tmp / "none.whl"] + arguments[4:]
    other_wheel = arguments[:3] + [importer / sdk.wheel] + arguments[4:]
    untranslated = release.tmp / "untranslated"
    untranslated.mkdir()
    shutil.copy(sdk.inputs / "README.txt", untranslated)
    english_only = arguments[:5] + [untranslated / "README.txt"]
    for name, args, message in (
        ("x86 and x64 swapped", swapped, "is built for processor 0x8664, not for x86"),
        ("no wheel", missing, "none.whl is missing"),
        ("a wheel of other DLLs", other_wheel, "which is none of the DLLs packed beside it"),
        ("an English read-me alone", english_only, "README.zh_CN.txt is missing"),
    ):
        env = dict(
            {k: v for k, v in os.environ.items() if k not in KEY_SETTINGS},
            SIGN_KEY=str(release.keys / "sign.key"),
            SIGN_CERT=str(release.keys / "sign.pem"),
        )
        status, out = run(ROOT / "scripts/package-win32", *args, folder, env=env)
        left = sorted(set(os.listdir(folder)) - {"CMakeCache.txt", *PROGRAMS})
        rows.row(
            f"SDK with {name}: the build fails with its message, nothing signed or packed",
            [
                "exit 0;" if status == 0 else "",
                "" if message in out else f"it said: {out};",
                release.same(folder, PROGRAMS),
                f"it left {' '.join(left)}" if left else "",
            ],
        )


def main(argv):
    if len(argv) != 4:
        fail("usage: signing_test.py BUILD_DIR WINE_BUILD_DIR LINUX_CLI")
    build, wine_build, linux_cli = (Path(a).resolve() for a in argv[1:])
    for tool in ("osslsigncode", "minisign", "openssl"):
        if shutil.which(tool) is None:
            fail(f"{tool} is missing: run scripts/install-deps win32")
    if not os.access(linux_cli, os.X_OK):
        fail(f"the Linux build's authcode-cli is missing ({argv[3]}): run make build")
    zip_name = f"authcode-win32-{cache_value(build, 'CMAKE_PROJECT_VERSION')}.zip"
    for f in PROGRAMS + ("argv_logger.exe", zip_name, "SHA256SUMS"):
        if not (build / f).is_file():
            fail(f"{build / f} is missing: run make package-win32")
    for f in PROGRAMS + ("argv_logger.exe",):
        if not (wine_build / f).is_file():
            fail(f"{wine_build / f} is missing: build {wine_build}")
    # The unsigned build is what every row compares with.
    for f in PROGRAMS:
        if "No signature found" not in run("osslsigncode", "verify", "-in", build / f)[1]:
            fail(f"{build / f} is signed: run make package-win32 without SIGN_KEY")
    # The rows without keys compare with BUILD_DIR's zip, whose entries are dated as packing now dates them.
    epoch = (
        os.environ.get("SOURCE_DATE_EPOCH")
        or run("git", "-C", ROOT, "log", "-1", "--format=%ct")[1]
    )
    date = max(time.gmtime(int(epoch))[:6], (1980, 1, 1, 0, 0, 0))
    with zipfile.ZipFile(build / zip_name) as z:
        if z.infolist()[0].date_time != date[:5] + (date[5] // 2 * 2,):
            fail(f"{build / zip_name} was packed before the last commit: run make package-win32")

    with tempfile.TemporaryDirectory() as tmp:
        tmp = Path(tmp)
        keys = tmp / "keys"
        keys.mkdir()
        status, out = run(ROOT / "tests/release/make-test-keys", keys)
        if status != 0:
            fail(f"could not make the test keys: {out}")
        rows, release = Rows(), Release(build, tmp, keys, zip_name)
        signed = check_packing(rows, release)
        check_wrong_keys(rows, release)
        check_verify_release(rows, release, signed)
        check_sdk(rows, release)
        check_under_wine(rows, release, wine_build, linux_cli, cache_value(build, "AUTH_SITE_HOST"))
    if rows.failed:
        fail("signing: a row failed")
    print("signing: every row passed")


if __name__ == "__main__":
    main(sys.argv)
