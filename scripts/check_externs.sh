#!/usr/bin/env bash
# Counts the process-wide state that the dialogue with the controller is leaving behind as
# it moves into one link object, and fails when a count rises above its ceiling:
#   - `extern` objects declared in src/protocol headers,
#   - `extern` objects declared in all src headers,
#   - `Call_Hook` uses in src/protocol (the hook tables the link's observer replaces).
# Each step of the move lowers a ceiling to the count it reached (never raise one); the
# targets are where the move ends. Prints every count with its ceiling and target.
set -euo pipefail
cd "$(dirname "$0")/.."

# Name                     ceiling (today)  target
PROTOCOL_HEADER_EXTERNS=0;    PROTOCOL_HEADER_TARGET=5     # constants only
SRC_HEADER_EXTERNS=90;        SRC_HEADER_TARGET=100
PROTOCOL_CALL_HOOKS=0;       PROTOCOL_CALL_HOOK_TARGET=0

# An extern object: a declaration line starting with `extern` (not an `extern "C"` block).
count_externs() {
  { grep -rhE '^[[:space:]]*extern[[:space:]]' "$@" --include='*.h' || true; } |
    { grep -vE '^[[:space:]]*extern[[:space:]]+"C"' || true; } | wc -l
}
count_call_hooks() {
  { grep -rhE '\bCall_Hook\b' "$@" --include='*.cpp' --include='*.h' || true; } |
    { grep -vE '^[[:space:]]*#[[:space:]]*include' || true; } | wc -l
}

failed=0
check() {   # name count ceiling target
  local verdict=ok
  if (( $2 > $3 )); then verdict="ABOVE THE CEILING"; failed=1; fi
  printf '%-40s %4d (ceiling %4d, target %4d) %s\n' "$1" "$2" "$3" "$4" "$verdict"
}
check "extern objects in src/protocol headers" "$(count_externs src/protocol)" \
      "$PROTOCOL_HEADER_EXTERNS" "$PROTOCOL_HEADER_TARGET"
check "extern objects in src headers" "$(count_externs src)" "$SRC_HEADER_EXTERNS" "$SRC_HEADER_TARGET"
check "Call_Hook uses in src/protocol" "$(count_call_hooks src/protocol)" \
      "$PROTOCOL_CALL_HOOKS" "$PROTOCOL_CALL_HOOK_TARGET"
if (( failed )); then
  echo "A count rose above its ceiling: the state belongs in the controller link, not in a global." >&2
  exit 1
fi
