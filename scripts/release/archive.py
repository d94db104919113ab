"""Zips that the same inputs give byte for byte: fixed order, rights and compression, and every
entry dated SOURCE_DATE_EPOCH, whenever and wherever the files were made."""
import time
import zipfile

from .command import Failure

EXECUTABLE, PLAIN = 0o755, 0o644


def zip_date(epoch):
    # A zip entry's date is a local date from 1980 on; the same UTC date is written everywhere.
    return max(time.gmtime(epoch)[:6], (1980, 1, 1, 0, 0, 0))


def notepad_text(text):
    """TEXT as Notepad on Windows 7 reads it: UTF-8 only with the byte-order mark, lines broken
    only at CRLF. A text that has them already is left as it is."""
    text = text.removeprefix("\ufeff")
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
