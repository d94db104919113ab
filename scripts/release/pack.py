"""package-win32: the programs' zip (and with --sdk the library's), signing first and
SHA256SUMS last. Without keys each signing step says in one line that it signed nothing, and the
files are those of an unsigned build."""
import os
from pathlib import Path

from . import readme, sdk, sign, sums
from .archive import EXECUTABLE, write_zip
from .command import Failure
from .programs import PROGRAMS
from .source import SOURCE, project_version, source_date_epoch

READ_ME = SOURCE / "packaging/win32/README.txt"


def program_members(build):
    return [(name, (build / name).read_bytes(), EXECUTABLE) for name in PROGRAMS] + readme.members(
        READ_ME
    )


def package(build, out, sdk_inputs=None, env=os.environ):
    """Packs the programs of BUILD into OUT/authcode-win32-VERSION.zip, and with SDK_INPUTS (an
    sdk.Inputs) the library into OUT/authcode-sdk-win32-VERSION.zip; writes OUT/SHA256SUMS for
    the zips (and the programs when OUT is BUILD); signs as ENV's keys ask. Returns the zips."""
    version = project_version(build)
    epoch = source_date_epoch()
    for name in PROGRAMS:
        if not (build / name).is_file():
            raise Failure(f"{build / name} is missing: run make build-win32")
    readme.check(READ_ME)
    if sdk_inputs:
        sdk_inputs.check()
    # The key for the sums is checked before the programs are signed: a release is signed whole.
    sums.check_key(env)
    binaries = [(build / name, name) for name in PROGRAMS]
    unsigned = sign.sign_files(
        binaries + (sdk_inputs.libraries() if sdk_inputs else []), epoch, env
    )
    out.mkdir(parents=True, exist_ok=True)
    archives = [(out / f"authcode-win32-{version}.zip", program_members(build))]
    if sdk_inputs:
        archives.append(
            (
                out / sdk.archive_name(version),
                sdk_inputs.members(unsigned[len(binaries) :], version),
            )
        )
    for archive, members in archives:
        write_zip(archive, members, epoch)
    try:
        sums.write_sums(
            out, [a.name for a, _ in archives] + (list(PROGRAMS) if out == build else [])
        )
    except OSError as e:
        raise Failure(f"could not write {out / sums.NAME}: {e}") from None
    sums.sign_sums(out, env)
    return [a for a, _ in archives]


def main(argv=None):
    import argparse

    parser = argparse.ArgumentParser(
        prog="package-win32",
        description=(
            "Packs the Windows programs of BUILD_DIR into OUT_DIR/authcode-win32-VERSION.zip, and "
            "with --sdk the library into OUT_DIR/authcode-sdk-win32-VERSION.zip; prints their paths."
        ),
    )
    parser.add_argument(
        "--sdk",
        nargs=5,
        metavar=("X86_DIR", "X64_DIR", "WHEEL", "HEADER", "README"),
        help="the folders holding authcode.dll, authcode.lib and authcode.def of "
        "the 32-bit and the x86-64 build, the Python wheel, authcode.h and the "
        "English read-me (UTF-8; its translations README.zh_CN.txt and "
        "README.zh_TW.txt beside it, named after it)",
    )
    parser.add_argument("build", metavar="BUILD_DIR")
    parser.add_argument("out", metavar="OUT_DIR", nargs="?", help="default: BUILD_DIR")
    args = parser.parse_args(argv)
    build = Path(args.build).resolve()
    inputs = sdk.Inputs.from_arguments(args.sdk) if args.sdk else None
    for archive in package(build, Path(args.out or args.build).resolve(), inputs):
        print(archive)
