"""The library's download, authcode-sdk-win32-VERSION.zip: the header, the 32-bit and x86-64
DLLs with their import libraries and .def files, the Python wheel and a read-me. Packed as the
programs' zip is (archive), its DLLs signed with the programs (sign), listed in the same SHA256SUMS.

  include/authcode.h
  x86/authcode.dll  x86/authcode.lib  x86/authcode.def  x86/pkgconfig/authcode.pc
  x64/authcode.dll  x64/authcode.lib  x64/authcode.def  x64/pkgconfig/authcode.pc
  cmake/authcodeConfig.cmake  cmake/authcodeConfigVersion.cmake   (find_package, both processors)
  csharp/AuthCode.cs   (the C# wrapper)
  authcode-vectors.txt (test vectors: processor texts with their digests and codes)
  WHEEL (as named, e.g. cpuid_authcode-1.0.0-py3-none-win32.win_amd64.whl), its DLLs the signed ones (wheel)
  README.txt  README.zh_CN.txt  README.zh_TW.txt
"""
from dataclasses import dataclass
from pathlib import Path

from . import pe, readme, wheel
from .command import Failure
from .archive import EXECUTABLE, PLAIN
from .source import SOURCE

LIBRARY = "authcode.dll"
LIBRARY_FILES = (LIBRARY, "authcode.lib", "authcode.def")  # in each architecture's folder
# The folder in the zip, and the processor the DLL in it must be built for.
ARCHITECTURES = (("x86", 0x14C), ("x64", 0x8664))
# What finds the library: CMake's package (the same files for both processors) and pkg-config's
# file for MinGW (one for each processor's folder).
FINDING = SOURCE / "packaging/win32/sdk"
CMAKE_FILES = ("authcodeConfig.cmake", "authcodeConfigVersion.cmake")
CSHARP = SOURCE / "lib/AuthCode.cs"
VECTORS = SOURCE / "lib/authcode-vectors.txt"


def pkg_config_text(arch, version):
    """authcode.pc for ARCH's folder, naming the files relative to where it lies."""
    text = (FINDING / "authcode.pc.in").read_text()
    return text.replace("@ARCH@", arch).replace("@VERSION@", version).encode("utf-8")


def archive_name(version):
    return f"authcode-sdk-win32-{version}.zip"


@dataclass
class Inputs:
    """What the SDK is packed from: a folder per architecture holding LIBRARY_FILES, the wheel,
    the header and the English read-me, its translations beside it (readme)."""

    x86: Path
    x64: Path
    wheel: Path
    header: Path
    readme: Path

    @classmethod
    def from_arguments(cls, arguments):
        return cls(*(Path(a).resolve() for a in arguments))

    def folders(self):
        return (("x86", self.x86), ("x64", self.x64))

    def libraries(self):
        """[(path, label)] of the DLLs, as they are signed and named in messages."""
        return [(folder / LIBRARY, f"{arch}/{LIBRARY}") for arch, folder in self.folders()]

    def check(self):
        """Every input present, and each DLL built for its folder's processor."""
        wanted = [folder / name for _, folder in self.folders() for name in LIBRARY_FILES]
        for path in wanted + [self.wheel, self.header, self.readme]:
            if not path.is_file():
                raise Failure(
                    f"{path} is missing: build the library (make build-win32) and its wheel"
                )
        readme.check(self.readme)
        if self.wheel.suffix != ".whl":
            raise Failure(f"{self.wheel} is no wheel (a .whl file)")
        for (arch, machine), (_, folder) in zip(ARCHITECTURES, self.folders()):
            try:
                found = pe.read(folder / LIBRARY).machine
            except pe.NotPe as e:
                raise Failure(f"{folder / LIBRARY} is no Windows library ({e})") from None
            if found != machine:
                raise Failure(
                    f"{folder / LIBRARY} is built for processor {found:#x}, not for {arch}"
                )
        # The usual case, DLLs not signed yet, is checked before anything is signed; members()
        # checks every case.
        if not any(pe.signature_size(path) for path, _ in self.libraries()):
            wheel.check_libraries(self.wheel, set(self.library_bytes()))

    def library_bytes(self):
        """The DLLs' bytes as they are now, in folder order."""
        return [path.read_bytes() for path, _ in self.libraries()]

    def members(self, unsigned, version):
        """The zip's members [(name, bytes, mode)], in their order. UNSIGNED: the DLLs' bytes
        without a signature, which the wheel holds; it gets the DLLs as they are now. VERSION:
        the project's, which pkg-config's files state."""
        now = dict(zip(unsigned, self.library_bytes()))
        wheel.check_libraries(self.wheel, set(now) | set(now.values()))
        members = [("include/authcode.h", self.header.read_bytes(), PLAIN)]
        for arch, folder in self.folders():
            members += [
                (
                    f"{arch}/{name}",
                    (folder / name).read_bytes(),
                    EXECUTABLE if name == LIBRARY else PLAIN,
                )
                for name in LIBRARY_FILES
            ]
            members.append((f"{arch}/pkgconfig/authcode.pc", pkg_config_text(arch, version), PLAIN))
        members += [(f"cmake/{name}", (FINDING / name).read_bytes(), PLAIN) for name in CMAKE_FILES]
        members.append(("csharp/AuthCode.cs", CSHARP.read_bytes(), PLAIN))
        members.append((VECTORS.name, VECTORS.read_bytes(), PLAIN))
        return members + [
            (self.wheel.name, wheel.replace_libraries(self.wheel.read_bytes(), now), PLAIN),
            *readme.members(self.readme, self.wheel.name),
        ]
