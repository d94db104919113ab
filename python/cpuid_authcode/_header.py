"""authcode.h's statuses, sizes and version as Python names, in this one place.

tests/lib/header_constants_test.py reads authcode.h and fails when a value here differs from
the header's or when the header gains one that is missing here.
"""
import enum


class Status(enum.IntEnum):
    """A status of the library: 0 or above the code is there, below 0 an error."""

    OK = 0
    NO_PROCESSOR = 1
    ERROR_DIGEST = -1
    ERROR_LIBRARY = -2
    ERROR_BUFFER = -3
    ERROR_MEMORY = -4
    ERROR_ARGUMENT = -5


# Sizes of the library's texts, each with its terminating zero byte.
CODE_SIZE = 14
PROCESSOR_TEXT_SIZE = 36
DIGEST_SIZE = 33
VENDOR_SIZE = 13
SERVICE_SIZE = 128
JSON_SIZE = 4096

VERSION_MAJOR = 1
VERSION_MINOR = 0
VERSION_PATCH = 0
