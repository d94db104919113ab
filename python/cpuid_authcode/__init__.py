"""This computer's authentication code for the quotation interface service, made from the
processor's CPUID registers.

    import cpuid_authcode
    cpuid_authcode.machine_code()   # 'XXXXXX-XXXXXX'
    cpuid_authcode.report()         # the same dict as json.loads of `authcode-cli --json`

Both raise AuthCodeError when no code can be made; its status is one of Status. The module is
pure Python over ctypes and the library beside it: libauthcode.so.1 on Linux, x86/authcode.dll
or x64/authcode.dll on Windows (as the interpreter is 32-bit or 64-bit). The library is loaded
by its absolute path in this folder, never by a name that PATH, the current folder,
LD_LIBRARY_PATH or the DLL search order could answer with another file. Calls are safe from any
thread, and in a process forked while another thread makes the first call.
"""
import ctypes
import json
import os
import struct
import sys
from typing import Any, Dict, Optional, Union

from ._header import (
    CODE_SIZE,
    DIGEST_SIZE,
    JSON_SIZE,
    PROCESSOR_TEXT_SIZE,
    SERVICE_SIZE,
    VENDOR_SIZE,
    VERSION_MAJOR,
    VERSION_MINOR,
    VERSION_PATCH,
    Status,
)

__all__ = [
    "AuthCodeError",
    "Status",
    "machine_code",
    "report",
    "library_version",
    "CODE_SIZE",
    "PROCESSOR_TEXT_SIZE",
    "DIGEST_SIZE",
    "VENDOR_SIZE",
    "SERVICE_SIZE",
    "JSON_SIZE",
    "__version__",
]

# The module and the library it carries are released together, under one version.
__version__ = "%d.%d.%d" % (VERSION_MAJOR, VERSION_MINOR, VERSION_PATCH)

_FOLDER = os.path.dirname(os.path.abspath(__file__))


class AuthCodeError(Exception):
    """No code could be made.

    status: the library's status, below 0 (Status.ERROR_DIGEST the digest service failed,
    Status.ERROR_LIBRARY the system's cryptographic library lacks a routine,
    Status.ERROR_MEMORY memory ran out); str(error) says it.
    code: the failed code "-" that the window shows ("" when memory ran out).
    report: for report(), the report all the same (a dict), else None.
    """

    def __init__(
        self, status: int, message: str, code: str = "", report: Optional[Dict[str, Any]] = None
    ) -> None:
        Exception.__init__(self, message)
        self.status: Union[Status, int] = _status_of(status)
        self.code = code
        self.report = report


def _status_of(value: int) -> Union[Status, int]:
    """The named status, or the plain number for one a newer library added."""
    try:
        return Status(value)
    except ValueError:
        return value


def _library_path() -> str:
    if sys.platform == "win32":
        # The pointer's size is the interpreter's: 4 bytes for 32-bit, 8 for x86-64.
        return os.path.join(_FOLDER, "x64" if struct.calcsize("P") == 8 else "x86", "authcode.dll")
    return os.path.join(_FOLDER, "libauthcode.so.1")


def _load() -> ctypes.CDLL:
    path = _library_path()
    if not os.path.isfile(path):
        raise ImportError("cpuid_authcode: the library %s is missing" % path)
    # An absolute path: the system loads that file and looks for no other.
    library = ctypes.CDLL(path)
    library.authcode_machine_code.argtypes = [ctypes.c_char_p]
    library.authcode_machine_code.restype = ctypes.c_int
    library.authcode_machine_report_json.argtypes = [
        ctypes.c_char_p,
        ctypes.c_size_t,
        ctypes.POINTER(ctypes.c_size_t),
    ]
    library.authcode_machine_report_json.restype = ctypes.c_int
    library.authcode_version.argtypes = []
    library.authcode_version.restype = ctypes.c_char_p
    library.authcode_status_text.argtypes = [ctypes.c_int]
    library.authcode_status_text.restype = ctypes.c_char_p
    return library


_library = _load()


def _error(status: int, code: str, report: Optional[Dict[str, Any]] = None) -> AuthCodeError:
    text = _library.authcode_status_text(status).decode("ascii")
    return AuthCodeError(status, text, code, report)


# The code's buffer type, made once: create_string_buffer checks its argument and looks the
# type up at every call, which cost more than the rest of the call around the library's.
_CodeBuffer = ctypes.c_char * CODE_SIZE


def machine_code() -> str:
    """This computer's code, 'XXXXXX-XXXXXX'. Raises AuthCodeError when none can be made."""
    buffer = _CodeBuffer()
    status = _library.authcode_machine_code(buffer)
    code = buffer.value.decode("ascii")
    if status < 0:
        raise _error(status, code)
    return code


def report() -> Dict[str, Any]:
    """The report of `authcode-cli --json` as a dict: the code, the processor text and its
    groups, the digest, the digest service, the hypervisor. Raises AuthCodeError when no code
    can be made (its report attribute holds this dict all the same)."""
    size = JSON_SIZE
    while True:
        buffer = ctypes.create_string_buffer(size)
        length = ctypes.c_size_t(0)
        status = _library.authcode_machine_report_json(buffer, size, ctypes.byref(length))
        if status != Status.ERROR_BUFFER:
            break
        size = length.value
    if not buffer.value:
        raise _error(status, "")
    result = json.loads(buffer.value.decode("utf-8"))
    if status < 0:
        raise _error(status, result.get("code", ""), result)
    return result


def library_version() -> str:
    """The version of the library this module loaded, such as '1.0.0'."""
    return _library.authcode_version().decode("ascii")
