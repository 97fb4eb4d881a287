#!/usr/bin/env bash
# Runs the canvas demo in the current X display, waits until it has drawn, and
# takes a screenshot of the whole screen. Usage: run_view_demo.sh <build dir> <shot.png>
set -euo pipefail
build=$1
shot=$2
log=$(mktemp)
"$build/bench/view_demo" 8 >"$log" &
demo=$!
for _ in $(seq 1 100); do
    grep -q READY "$log" && break
    sleep 0.1
done
sleep 0.5
import -window root "$shot"
cat "$log"
wait "$demo"
rm -f "$log"
