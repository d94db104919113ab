#!/usr/bin/env bash
# authcode.dll under Wine, called by a C program linked to its import library, in a folder that
# stands for Downloads, with libraries planted beside both under the names a DLL could be made
# to load (CRYPTBASE.dll, advapi32.dll, dwmapi.dll: each leaves a mark when loaded):
#   - the program prints the code of the Linux build on the same processor, and the report;
#   - no planted library is loaded;
#   - the DLL's own calls (their return address lies in its image) load libraries by full path
#     only, and never change the host's library search (SetDefaultDllDirectories,
#     SetDllDirectory): a library has no business deciding that for the program that loads it.
# Usage: library_dll_test.sh BUILD_DIR LINUX_CLI
set -euo pipefail
build=$(readlink -f "$1") linux_cli=$(readlink -f "$2")
here=$(dirname "$(readlink -f "$0")")
fail() { echo "FAIL: $*" >&2; exit 1; }
[[ -x $linux_cli ]] || fail "the Linux build's authcode-cli is missing ($2): run make build"
for f in lib/authcode.dll lib_c_interface.exe plantedmark.dll; do
  [[ -f $build/$f ]] || fail "$build/$f is missing: build the Windows tree"
done
. "$here/downloads-folder.sh"
downloads_folder dll wineprefix-dll
cp "$build/lib/authcode.dll" "$build/lib_c_interface.exe" "$downloads/"
for name in CRYPTBASE.dll advapi32.dll dwmapi.dll cryptsp.dll; do cp "$build/plantedmark.dll" "$downloads/$name"; done
export AUTHCODE_PLANT_MARK="Z:${work//\//\\}\\mark"

(cd "$downloads" && unset DISPLAY && WINEDEBUG=+relay,+loaddll timeout 300 "$here/wine-run" \
   "$downloads/lib_c_interface.exe" >"$work/out" 2>"$work/trace") ||
  fail "the program linked to authcode.lib failed: $(tr -d '\r' <"$work/out") $(grep -v ':trace:' "$work/trace" | tail -n 5)"
[[ ! -f $work/mark ]] || fail "a library planted beside authcode.dll and the program was loaded"
python3 - "$work/out" "$work/trace" "$downloads/authcode.dll" "$linux_cli" <<'PY' || exit 1
import json, re, struct, subprocess, sys
out_path, trace_path, dll, linux_cli = sys.argv[1:5]
got = dict(l.split("=", 1) for l in open(out_path, errors="replace").read().replace("\r", "").splitlines())
linux = json.loads(subprocess.run([linux_cli, "--json"], capture_output=True, text=True, check=True).stdout)
report = json.loads(got["json"])
if got["status"] != "0" or got["code"] != linux["code"] or report["processor_text"] != linux["processor_text"]:
    sys.exit(f"FAIL: the DLL gave status {got['status']}, code {got['code']} from {report['processor_text']}; "
             f"the Linux build {linux['code']} from {linux['processor_text']}")
if "CryptoAPI" not in got["digest_service"]:
    sys.exit(f"FAIL: the digest came from {got['digest_service']}, not CryptoAPI")
trace = open(trace_path, errors="replace").read()
base = re.search(r'^([0-9a-f]{4}):trace:loaddll:\w+ Loaded L"[^"]*\\\\authcode\.dll" at ([0-9A-Fa-f]+): native', trace, re.M)
if base is None:
    sys.exit("FAIL: the trace shows no authcode.dll loaded")
image = open(dll, "rb").read()
pe = struct.unpack_from("<I", image, 0x3C)[0]
size = struct.unpack_from("<I", image, pe + 24 + 56)[0]
low = int(base.group(2), 16)
def own(line):
    m = re.search(r" ret=([0-9a-f]+)$", line)
    return m is not None and low <= int(m.group(1), 16) < low + size
calls = [l.split(":", 1)[1] for l in trace.splitlines() if re.match(r"[0-9a-f]{4}:Call ", l) and own(l)]
changes = [c for c in calls if re.match(r"Call \w+\.(SetDefaultDllDirectories|SetDllDirectory|AddDllDirectory)", c)]
if changes:
    sys.exit(f"FAIL: authcode.dll changes the host's library search: {changes[0]}")
loads = [c for c in calls if re.match(r"Call \w+\.(LoadLibrary|LdrLoadDll)", c)]
by_name = [c for c in loads if not re.search(r'"[A-Za-z]:\\\\', c)]
if by_name or not loads:
    sys.exit(f"FAIL: authcode.dll loads a library by name: {by_name[:1]}" if by_name else
             "FAIL: the trace shows authcode.dll loading no library (is the relay trace complete?)")
print(f"authcode.dll: code {got['code']} as the Linux build's; {len(calls)} calls of its own, "
      f"{len(loads)} loading a library, all by full path: {loads[0].split('(', 1)[1][:60]}...")
PY
echo "authcode.dll under Wine: all checks passed"
