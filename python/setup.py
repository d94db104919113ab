"""The cpuid-authcode wheel: the module cpuid_authcode with the library its platform loads,
libauthcode.so.1 on Linux, x86/authcode.dll and x64/authcode.dll on Windows. Built offline from
the folder python/build-wheel stages (pip wheel --no-build-isolation), which names the wheel's
platform in AUTHCODE_WHEEL_PLATFORM."""
import os
import re
from pathlib import Path

from setuptools import setup
from wheel.bdist_wheel import bdist_wheel

# The version is the header's, as the module states it.
header = (Path(__file__).resolve().parent / "cpuid_authcode" / "_header.py").read_text()
version = ".".join(
    re.search(r"^VERSION_%s = (\d+)$" % part, header, re.M).group(1)
    for part in ("MAJOR", "MINOR", "PATCH")
)
platform = os.environ["AUTHCODE_WHEEL_PLATFORM"]


class PlatformWheel(bdist_wheel):
    """For every Python 3 on the platform: the library is a file ctypes loads, not an extension
    module, so neither the interpreter's version nor its ABI matters."""

    def finalize_options(self):
        bdist_wheel.finalize_options(self)
        self.root_is_pure = True

    def get_tag(self):
        return "py3", "none", platform


setup(
    name="cpuid-authcode",
    version=version,
    description="This computer's authentication code for the quotation interface service, "
    "made from the processor's CPUID registers",
    packages=["cpuid_authcode"],
    package_data={
        "cpuid_authcode": ["py.typed", "libauthcode.so.1", "x86/authcode.dll", "x64/authcode.dll"]
    },
    python_requires=">=3.6",
    cmdclass={"bdist_wheel": PlatformWheel},
)
