"""This computer's authentication code for the quotation interface service.

    import authcode
    authcode.machine_code()   # 'XXXXXX-XXXXXX'
    authcode.report()         # the same dict as json.loads of `authcode-cli --json`

Both raise AuthCodeError when no code can be made. The module is pure Python over ctypes and
the library beside it: libauthcode.so.1 on Linux, x86/authcode.dll or x64/authcode.dll on
Windows (as the interpreter is 32-bit or 64-bit). The library is loaded by its absolute path in
this folder, never by a name that PATH, the current folder, LD_LIBRARY_PATH or the DLL search
order could answer with another file. Calls are safe from any thread.
"""
import ctypes
import json
import os
import struct
import sys

__all__ = ["AuthCodeError", "machine_code", "report", "library_version"]

# From authcode.h.
_CODE_SIZE = 14
_JSON_SIZE = 4096
_ERROR_BUFFER = -3

_FOLDER = os.path.dirname(os.path.abspath(__file__))


class AuthCodeError(Exception):
    """No code could be made.

    status: the library's status, below 0 (authcode.h: -1 the digest service failed, -2 the
    system's cryptographic library lacks a routine, -4 memory ran out); str(error) says it.
    code: the failed code "-" that the window shows ("" when memory ran out).
    report: for report(), the report all the same (a dict), else None.
    """

    def __init__(self, status, message, code="", report=None):
        Exception.__init__(self, message)
        self.status = status
        self.code = code
        self.report = report


def _library_path():
    if sys.platform == "win32":
        # The pointer's size is the interpreter's: 4 bytes for 32-bit, 8 for x86-64.
        return os.path.join(_FOLDER, "x64" if struct.calcsize("P") == 8 else "x86", "authcode.dll")
    return os.path.join(_FOLDER, "libauthcode.so.1")


def _load():
    path = _library_path()
    if not os.path.isfile(path):
        raise ImportError("authcode: the library %s is missing" % path)
    # An absolute path: the system loads that file and looks for no other.
    library = ctypes.CDLL(path)
    library.authcode_machine_code.argtypes = [ctypes.c_char_p]
    library.authcode_machine_code.restype = ctypes.c_int
    library.authcode_machine_report_json.argtypes = [
        ctypes.c_char_p, ctypes.c_size_t, ctypes.POINTER(ctypes.c_size_t)]
    library.authcode_machine_report_json.restype = ctypes.c_int
    library.authcode_version.argtypes = []
    library.authcode_version.restype = ctypes.c_char_p
    library.authcode_status_text.argtypes = [ctypes.c_int]
    library.authcode_status_text.restype = ctypes.c_char_p
    return library


_library = _load()


def _error(status, code, report=None):
    text = _library.authcode_status_text(status).decode("ascii")
    return AuthCodeError(status, text, code, report)


# The code's buffer type, made once: create_string_buffer checks its argument and looks the
# type up at every call, which cost more than the rest of the call around the library's.
_CodeBuffer = ctypes.c_char * _CODE_SIZE


def machine_code():
    """This computer's code, 'XXXXXX-XXXXXX'. Raises AuthCodeError when none can be made."""
    buffer = _CodeBuffer()
    status = _library.authcode_machine_code(buffer)
    code = buffer.value.decode("ascii")
    if status < 0:
        raise _error(status, code)
    return code


def report():
    """The report of `authcode-cli --json` as a dict: the code, the processor text and its
    groups, the digest, the digest service, the hypervisor. Raises AuthCodeError when no code
    can be made (its report attribute holds this dict all the same)."""
    size = _JSON_SIZE
    while True:
        buffer = ctypes.create_string_buffer(size)
        length = ctypes.c_size_t(0)
        status = _library.authcode_machine_report_json(buffer, size, ctypes.byref(length))
        if status != _ERROR_BUFFER:
            break
        size = length.value
    if not buffer.value:
        raise _error(status, "")
    result = json.loads(buffer.value.decode("utf-8"))
    if status < 0:
        raise _error(status, result.get("code", ""), result)
    return result


def library_version():
    """The version of the library this module loaded, such as '1.0.0'."""
    return _library.authcode_version().decode("ascii")
