"""Reads what the release needs from a Windows program or library (the PE format): whether it
carries a signature, and what its import table names."""
import struct

CERTIFICATE_TABLE = 4  # the data directory of the Authenticode signature
IMPORT_TABLE = 1


class NotPe(ValueError):
    """The file is no Windows program or library; the message says what was found instead."""


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ" or len(data) < 64:
            raise NotPe("no MZ header")
        pe = self.u32(60)
        if data[pe : pe + 4] != b"PE\0\0":
            raise NotPe("no PE signature")
        self.machine = self.u16(pe + 4)
        sections, optional_size = self.u16(pe + 6), self.u16(pe + 20)
        optional = pe + 24
        self.magic = self.u16(optional)
        if self.magic == 0x10B:
            self.wide, directories = False, optional + 96
        elif self.magic == 0x20B:
            self.wide, directories = True, optional + 112
        else:
            raise NotPe(f"optional header magic {self.magic:04x}")
        count = self.u32(directories - 4)
        self.directories = [self.fields("<II", directories + 8 * i) for i in range(min(count, 16))]
        table = optional + optional_size
        self.sections = [
            self.fields("<IIII", table + 40 * i + 8) for i in range(sections)
        ]  # virtual size, address, raw size, raw offset

    def u16(self, at):
        return self.field("<H", at)

    def u32(self, at):
        return self.field("<I", at)

    def field(self, form, at):
        return self.fields(form, at)[0]

    def fields(self, form, at):
        try:
            return struct.unpack_from(form, self.data, at)
        except struct.error:
            raise NotPe("cut short") from None

    def directory(self, index):
        """(address, size) of a data directory; (0, 0) when the file has none."""
        return self.directories[index] if index < len(self.directories) else (0, 0)

    def offset(self, address):
        """The file offset of a relative virtual address."""
        for size, start, raw_size, raw in self.sections:
            if start <= address < start + max(size, raw_size):
                return raw + address - start
        raise NotPe(f"address {address:#x} lies in no section")

    def text(self, address):
        at = self.offset(address)
        end = self.data.find(b"\0", at)
        if end < 0:
            raise NotPe("a name runs past the end of the file")
        return self.data[at:end].decode("ascii", errors="replace")

    def imports(self):
        """{library name in lower case: [routine names, or #ORDINAL]} from the import table."""
        address, _ = self.directory(IMPORT_TABLE)
        table = {}
        if not address:
            return table
        at = self.offset(address)
        width, ordinal_flag = (8, 1 << 63) if self.wide else (4, 1 << 31)
        while True:
            lookup, _, _, name, thunks = self.fields("<IIIII", at)
            if not (lookup or name or thunks):
                return table
            routines = table.setdefault(self.text(name).lower(), [])
            entry = self.offset(lookup or thunks)
            while value := self.field("<Q" if self.wide else "<I", entry):
                routines.append(
                    f"#{value & 0xFFFF}"
                    if value & ordinal_flag
                    else self.text((value & 0x7FFFFFFF) + 2)
                )
                entry += width
            at += 20


def read(path):
    """The PE file at PATH; NotPe when it is none."""
    return PeFile(path.read_bytes())


def signature_size(path):
    """The size of the certificate table: not zero when the file is signed."""
    return read(path).directory(CERTIFICATE_TABLE)[1]
