"""The Windows downloads as zips that the same inputs give byte for byte: fixed order, rights and
compression, and every entry dated SOURCE_DATE_EPOCH. package-win32 packs the programs' zip,
signing first and SHA256SUMS last."""
import os
import time
import zipfile
from pathlib import Path

from . import sign, sums
from .command import Failure
from .programs import PROGRAMS
from .source import SOURCE, project_version, source_date_epoch

EXECUTABLE, PLAIN = 0o755, 0o644


def zip_date(epoch):
    # A zip entry's date is a local date from 1980 on; the same UTC date is written everywhere.
    return max(time.gmtime(epoch)[:6], (1980, 1, 1, 0, 0, 0))


def notepad_text(path):
    """A text file as Notepad on Windows 7 reads it: UTF-8 only with the byte-order mark, lines
    broken only at CRLF. A file that has them already is left as it is."""
    text = Path(path).read_text(encoding="utf-8").removeprefix("\ufeff")
    return b"\xef\xbb\xbf" + text.replace("\r\n", "\n").replace("\n", "\r\n").encode("utf-8")


def entry(name, date_time, mode):
    info = zipfile.ZipInfo(name, date_time=date_time)
    info.compress_type = zipfile.ZIP_DEFLATED
    info.create_system = 3  # Unix, so that the rights below are read as such
    info.external_attr = (0o100000 | mode) << 16
    return info


def write_zip(archive, members, epoch):
    """ARCHIVE holding MEMBERS ([(name, bytes, mode)]) in their order. Written beside and renamed,
    so a failed run never leaves a half archive under the name."""
    date_time = zip_date(epoch)
    partial = archive.with_name(archive.name + ".part")
    try:
        with zipfile.ZipFile(partial, "w", zipfile.ZIP_DEFLATED, compresslevel=9) as z:
            for name, data, mode in members:
                z.writestr(entry(name, date_time, mode), data, compresslevel=9)
        partial.replace(archive)
    except OSError as e:
        partial.unlink(missing_ok=True)
        raise Failure(f"could not write {archive}: {e}") from None


def program_members(build):
    return [(name, (build / name).read_bytes(), EXECUTABLE) for name in PROGRAMS] + [
        ("README.txt", notepad_text(SOURCE / "packaging/win32/README.txt"), PLAIN)]


def package(build, out, env=os.environ):
    """Packs the programs of BUILD into OUT/authcode-win32-VERSION.zip and writes OUT/SHA256SUMS
    (for the programs too when OUT is BUILD); signs as ENV's keys ask. Returns the archive."""
    version = project_version(build)
    epoch = source_date_epoch()
    for name in PROGRAMS:
        if not (build / name).is_file():
            raise Failure(f"{build / name} is missing: run make build-win32")
    # The key for the sums is checked before the programs are signed: a release is signed whole.
    sums.check_key(env)
    sign.sign_files([(build / name, name) for name in PROGRAMS], epoch, env)
    out.mkdir(parents=True, exist_ok=True)
    archive = out / f"authcode-win32-{version}.zip"
    write_zip(archive, program_members(build), epoch)
    try:
        sums.write_sums(out, [archive.name] + (list(PROGRAMS) if out == build else []))
    except OSError as e:
        raise Failure(f"could not write {out / sums.NAME}: {e}") from None
    sums.sign_sums(out, env)
    return archive


def main(argv=None):
    import argparse
    parser = argparse.ArgumentParser(prog="package-win32", description=(
        "Packs the Windows programs of BUILD_DIR into OUT_DIR/authcode-win32-VERSION.zip and "
        "prints its path."))
    parser.add_argument("build", metavar="BUILD_DIR")
    parser.add_argument("out", metavar="OUT_DIR", nargs="?", help="default: BUILD_DIR")
    args = parser.parse_args(argv)
    build = Path(args.build).resolve()
    print(package(build, Path(args.out or args.build).resolve()))
