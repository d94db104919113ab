#!/usr/bin/env bash
# The service's command (packaging/linux/compare-registered) and its journal lines in the
# operator's language, from the tool's catalogues laid out as the package installs them. A
# stand-in authcode-cli gives each exit status; the real tool is tested elsewhere.
# Usage: compare_registered_test.sh COMPARE-REGISTERED LOCALE-FOLDER TEST-LOCALES
set -uo pipefail
script=$1 catalogues=$2 locales=$3
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v gettext >/dev/null || fail "gettext is missing: run scripts/install-deps (gettext-base)"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

mkdir -p "$tmp/usr/libexec/authcode" "$tmp/usr/share" "$tmp/bin"
cp "$script" "$tmp/usr/libexec/authcode/compare-registered"
cp -r "$catalogues" "$tmp/usr/share/locale"
cat >"$tmp/bin/authcode-cli" <<'STUB'
#!/bin/sh
# --quiet answers with the status asked for; the comparison itself prints one line.
case " $* " in *" --quiet "*) exit "$STUB_STATUS" ;; esac
echo "comparison of $2"
exit "$STUB_STATUS"
STUB
chmod +x "$tmp/bin/authcode-cli"
report="$tmp/注册 100%.json"  # a name that is no format for printf

# settings | exit status | the journal's first line (empty: nothing)
cases=(
  "LC_ALL=C.UTF-8|0|"
  "LC_ALL=C.UTF-8|4|<4>The authentication code is no longer the one registered in $report: register the new code, then save its report there (authcode-cli --json)."
  "LC_ALL=C.UTF-8|2|<3>The authentication code could not be compared with $report (authcode-cli exit status 2)."
  "LC_ALL=C LANGUAGE=zh_CN|2|<3>The authentication code could not be compared with $report (authcode-cli exit status 2)."
  "LC_ALL=C.UTF-8 LANGUAGE=zh_CN|4|<4>本机认证码已不是 $report 中登记的认证码：请登记新的认证码，然后用 authcode-cli --json 把新的报告保存到该文件。"
  "LC_ALL=C.UTF-8 LANGUAGE=zh_CN|1|<3>无法将认证码与 $report 比较（authcode-cli 退出状态为 1）。"
  "LC_ALL=zh_TW.UTF-8|4|<4>本機的認證碼已與 $report 中登記的認證碼不同：請登記新的認證碼，然後用 authcode-cli --json 將新的報告儲存到該檔案。"
  "LC_ALL=zh_TW.UTF-8|2|<3>無法將認證碼與 $report 比較（authcode-cli 結束狀態為 2）。"
)
for row in "${cases[@]}"; do
  IFS='|' read -r settings status want <<<"$row"
  # shellcheck disable=SC2086
  out=$(env -i PATH="$tmp/bin:/usr/bin:/bin" LOCPATH="$locales" STUB_STATUS="$status" $settings \
        "$tmp/usr/libexec/authcode/compare-registered" "$report")
  got=$?
  [[ $got -eq $status ]] || fail "$settings, status $status: exited $got"
  first=$(head -n 1 <<<"$out")
  [[ $first == "$want" ]] || fail "$settings, status $status: wrote '$first', not '$want'"
  if [[ $status -eq 4 ]]; then
    grep -qxF "comparison of $report" <<<"$out" || fail "$settings: no comparison after the warning: $out"
  fi
done
echo "compare-registered: all checks passed"
