#!/usr/bin/env bash
# check-hardening.sh BUILD_DIR: stages BUILD_DIR's installation into a temporary folder and
# reads every ELF file of it with readelf. Each must be bound at start (BIND_NOW) behind a
# read-only relocation table (GNU_RELRO) and use the stack protector (or, when it has no
# function that needs one, have been compiled for it); each program must be position-
# independent (PIE). Prints every shortfall; fails when there is one.
set -euo pipefail
build=$1
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cmake --install "$build" --prefix "$stage" >/dev/null

failures=0
checked=0
fail() {
  echo "$1: $2"
  failures=$((failures + 1))
}
while IFS= read -r -d '' file; do
  head -c 4 "$file" | grep -q $'^\x7fELF' || continue
  checked=$((checked + 1))
  name=${file#"$stage"/}
  header=$(readelf -h "$file")
  dynamic=$(readelf -d "$file")
  segments=$(readelf -l -W "$file")
  symbols=$(readelf --dyn-syms -W "$file")
  grep -q 'GNU_RELRO' <<<"$segments" || fail "$name" "no read-only relocations (RELRO)"
  grep -Eq '\(FLAGS\).*BIND_NOW|\(FLAGS_1\).*NOW' <<<"$dynamic" || fail "$name" "not BIND_NOW"
  if ! grep -q '__stack_chk_fail' <<<"$symbols"; then
    # A file none of whose functions keeps an array on its stack calls no protector; its
    # compile lines (debug information) still say whether it was built with one.
    producers=$(readelf --debug-dump=info "$file" 2>/dev/null | grep 'DW_AT_producer' || true)
    if [ -z "$producers" ] || grep -v -q -- '-fstack-protector-strong' <<<"$producers"; then
      fail "$name" "no stack protector"
    fi
  fi
  if grep -q 'Type:.*EXEC' <<<"$header"; then
    fail "$name" "not position-independent"
  elif grep -q 'Type:.*DYN' <<<"$header" && [[ $name != *.so* ]]; then
    grep -Eq '\(FLAGS_1\).*PIE' <<<"$dynamic" || fail "$name" "program not marked PIE"
  fi
done < <(find "$stage" -type f -print0)

if [ "$checked" -eq 0 ]; then
  echo "no programs or libraries were staged in $stage"
  exit 1
fi
echo "$checked programs and libraries checked, $failures shortfalls"
[ "$failures" -eq 0 ]
