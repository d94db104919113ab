"""The DLLs inside the Python wheel, which the SDK ships beside its own: the wheel is built from
the unsigned DLLs, and carries the signed ones once they are signed, with its RECORD (the hash
and size of each file, which pip checks on install) written again for them."""
import base64
import csv
import hashlib
import io
import zipfile

from .command import Failure

LIBRARY_SUFFIX = ".dll"


def record_line_hash(data):
    """A file's hash as RECORD writes it: sha256=, URL-safe base64 without padding."""
    digest = hashlib.sha256(data).digest()
    return "sha256=" + base64.urlsafe_b64encode(digest).rstrip(b"=").decode("ascii")


def libraries(wheel_bytes):
    """{name: bytes} of the DLLs in the wheel."""
    with zipfile.ZipFile(io.BytesIO(wheel_bytes)) as z:
        return {n: z.read(n) for n in z.namelist() if n.lower().endswith(LIBRARY_SUFFIX)}


def check_libraries(wheel, given):
    """Every DLL in WHEEL (a path) is one of GIVEN (the DLLs packed beside it, unsigned or not
    yet signed): a wheel built from other DLLs would ship another library than the SDK's."""
    try:
        inside = libraries(wheel.read_bytes())
    except zipfile.BadZipFile:
        raise Failure(f"{wheel} is no wheel (not a zip)") from None
    for name, data in inside.items():
        if data not in given:
            raise Failure(
                f"{wheel} holds {name}, which is none of the DLLs packed beside it: "
                "build the wheel from them"
            )


def with_records(rows, replaced):
    """RECORD's rows with the hash and size of each file in REPLACED ({name: bytes}) written anew."""
    out = io.StringIO()
    writer = csv.writer(out, lineterminator="\n")
    for row in rows:
        if row and row[0] in replaced:
            row = [row[0], record_line_hash(replaced[row[0]]), str(len(replaced[row[0]]))]
        writer.writerow(row)
    return out.getvalue().encode("utf-8")


def replace_libraries(wheel_bytes, replacements):
    """The wheel with each DLL whose bytes are a key of REPLACEMENTS ({old: new}) replaced by the
    new bytes, and its RECORD updated; the same bytes when nothing is replaced. The rest stays as
    it was: names, order, dates, rights, compression."""
    replaced = {
        name: replacements[data]
        for name, data in libraries(wheel_bytes).items()
        if data in replacements and replacements[data] != data
    }
    if not replaced:
        return wheel_bytes
    out = io.BytesIO()
    with zipfile.ZipFile(io.BytesIO(wheel_bytes)) as old, zipfile.ZipFile(out, "w") as new:
        for info in old.infolist():
            data = replaced.get(info.filename) or old.read(info)
            if info.filename.endswith(".dist-info/RECORD"):
                rows = list(csv.reader(io.StringIO(data.decode("utf-8"))))
                data = with_records(rows, replaced)
            copy = zipfile.ZipInfo(info.filename, date_time=info.date_time)
            copy.compress_type, copy.create_system = info.compress_type, info.create_system
            copy.external_attr = info.external_attr
            new.writestr(copy, data)
    return out.getvalue()


def record_faults(wheel_bytes):
    """The files whose hash or size differs from what the wheel's RECORD says."""
    faults = []
    with zipfile.ZipFile(io.BytesIO(wheel_bytes)) as z:
        records = [n for n in z.namelist() if n.endswith(".dist-info/RECORD")]
        for record in records:
            for row in csv.reader(io.StringIO(z.read(record).decode("utf-8"))):
                if len(row) == 3 and row[1]:
                    data = z.read(row[0]) if row[0] in z.namelist() else None
                    if data is None or row[1] != record_line_hash(data) or row[2] != str(len(data)):
                        faults.append(row[0])
    return faults
