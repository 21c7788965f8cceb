#!/bin/bash
# tools/kill_loss.sh N [BINARY]: how much saved progress a SIGKILL at a random moment loses.
#
# Two loops of N iterations each, each on its own fresh data folder:
#   prefs   `crashcourse prefs set Counter int I`, killed after a random delay. A set that
#           exited 0 before the kill is acknowledged and must read back as I; a killed one
#           must read back as I or as the value before it.
#   level   a headless career level 1 with the autopilot, killed after a random delay. A run
#           that printed its result line ("result: level 1 complete ... coins 2000") has
#           acknowledged its reward: the store must hold the coins from before plus the reward.
#           A killed run must leave the coins as they were or with the whole reward.
# After every iteration the store must open cleanly (no damaged file moved aside).
# Delays are uniform between 0 and 1.5 times the length of an unkilled run, measured first.
# Prints acknowledged, lost and wrong counts per loop; exits 1 when anything was lost.
set -u
n=${1:-}
if ! [[ "$n" =~ ^[0-9]+$ ]] || [ "$n" -eq 0 ]; then
  echo "usage: tools/kill_loss.sh N [BINARY]" >&2
  exit 2
fi
root=$(cd "$(dirname "$0")/.." && pwd)
bin=${2:-$root/build/release/src/crashcourse}
[ -x "$bin" ] || bin=$root/build/release/crashcourse
[ -x "$bin" ] || { echo "kill_loss: no game binary at $bin (build the release preset)" >&2; exit 2; }
work=$(mktemp -d "${TMPDIR:-/tmp}/kill_loss.XXXXXX")
trap 'rm -rf "$work"' EXIT

now_us() { date +%s%6N; }

# Microseconds one unkilled command takes (the median of 5).
measure() {
  local times=() t0
  for _ in 1 2 3 4 5; do
    t0=$(now_us)
    "$@" > /dev/null 2>&1
    times+=($(( $(now_us) - t0 )))
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n 3p
}

# Sleeps a random time between 0 and $1 microseconds.
random_sleep() {
  local us=$(( (RANDOM * 32768 + RANDOM) % ($1 + 1) ))
  sleep "$(printf '%d.%06d' $((us / 1000000)) $((us % 1000000)))"
}

damaged() { ls "$1" | grep -c 'damaged-' ; }

loop_prefs() {
  local dir="$work/prefs" span acked=0 lost=0 wrong=0 killed=0 last=0 i pid rc value
  mkdir -p "$dir"
  "$bin" prefs set Counter int 0 --data-dir "$dir" || { echo "prefs: cannot set up the store" >&2; return 1; }
  span=$(measure "$bin" prefs set Probe int 1 --data-dir "$dir")
  for ((i = 1; i <= n; i++)); do
    "$bin" prefs set Counter int "$i" --data-dir "$dir" > /dev/null 2>&1 &
    pid=$!
    random_sleep $(( span * 3 / 2 ))
    kill -KILL "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    rc=$?
    value=$("$bin" prefs get Counter --data-dir "$dir" 2> /dev/null)
    if [ "$rc" -eq 0 ]; then
      acked=$((acked + 1))
      if [ "$value" != "$i" ]; then lost=$((lost + 1)); echo "prefs: set $i acknowledged, store has '$value'"; fi
    else
      killed=$((killed + 1))
      if [ "$value" != "$i" ] && [ "$value" != "$last" ]; then
        wrong=$((wrong + 1)); echo "prefs: set $i killed, store has '$value' (before: $last)"
      fi
    fi
    last=$value
  done
  echo "prefs: $n kills (one set ~$((span / 1000)) ms): $acked acknowledged, $killed killed before acknowledging," \
       "$lost acknowledged writes lost, $wrong wrong values, $(damaged "$dir") damaged stores"
  [ "$lost" -eq 0 ] && [ "$wrong" -eq 0 ] && [ "$(damaged "$dir")" -eq 0 ]
}

loop_level() {
  local dir="$work/level" span acked=0 lost=0 wrong=0 killed=0 i pid rc before after out="$work/level.out"
  local reward=2000
  mkdir -p "$dir"
  local run=("$bin" --headless --autoplay --scene 6 --seconds 40 --data-dir "$dir")
  span=$(measure "${run[@]}")
  for ((i = 1; i <= n; i++)); do
    before=$("$bin" prefs get Coins --data-dir "$dir" 2> /dev/null || echo 0)
    "${run[@]}" > "$out" 2>&1 &
    pid=$!
    random_sleep $(( span * 3 / 2 ))
    kill -KILL "$pid" 2> /dev/null
    wait "$pid" 2> /dev/null
    rc=$?
    after=$("$bin" prefs get Coins --data-dir "$dir" 2> /dev/null || echo 0)
    if grep -q "^result: level 1 complete .* coins $reward" "$out"; then
      acked=$((acked + 1))
      if [ "$after" -ne $((before + reward)) ]; then
        lost=$((lost + 1)); echo "level: run $i acknowledged its reward, coins $before -> $after"
      fi
    else
      killed=$((killed + 1))
      if [ "$after" -ne "$before" ] && [ "$after" -ne $((before + reward)) ]; then
        wrong=$((wrong + 1)); echo "level: run $i killed (exit $rc), coins $before -> $after"
      fi
    fi
  done
  echo "level: $n kills (one run ~$((span / 1000)) ms): $acked acknowledged rewards, $killed killed before the result," \
       "$lost acknowledged rewards lost, $wrong wrong values, $(damaged "$dir") damaged stores"
  [ "$lost" -eq 0 ] && [ "$wrong" -eq 0 ] && [ "$(damaged "$dir")" -eq 0 ]
}

status=0
loop_prefs || status=1
loop_level || status=1
exit "$status"
