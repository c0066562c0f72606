#!/usr/bin/env python3
"""kill -9 at random points of editing, hundreds of times, then the next start's offer.

Each run starts the real editor (grhw-test-editing-child edit: the editor's own windows on the
offscreen platform, worked from inside with the scenario runner's driver) in a state folder of
its own, lets it type into entry 2's Rank box for a random time, kills it with SIGKILL, and
starts it again (grhw-test-editing-child look). That start must ask exactly once whether to
restore the level, and restore a level the killed editor really held, no older than a second
before the kill (with a little room for a loaded machine's scheduling): the recovery file is
never torn, never lost, never stale.

    killed_while_editing_test.py path/to/grhw-test-editing-child

KILL_RUNS sets the number of runs (200 unless set).
"""

import concurrent.futures
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

RUNS = int(os.environ.get("KILL_RUNS", "200"))
# At most a second behind, as the editor promises; the rest is room for a machine that runs
# other builds and tests meanwhile.
ALLOWED_LAG_MS = 1000 + 500


def rank_after(actions):
    """Entry 2's Rank after `actions` actions of the child (0: as placement left it)."""
    rank = "1"
    for action in range(1, actions + 1):
        if action % 20 == 0:
            continue
        rank = rank[:-1] if action % 7 == 0 else rank + "1"
    return rank


def milliseconds():
    return time.monotonic_ns() // 1_000_000  # the child's steady clock


def one_run(child, seed):
    rng = random.Random(seed)
    work = tempfile.mkdtemp(prefix="grhw-killed-")
    try:
        env = dict(os.environ, XDG_STATE_HOME=os.path.join(work, "state"), HOME=work)
        editor = subprocess.Popen([child, "edit"], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                  env=env, cwd=work, text=True)
        lines = []
        reader = threading.Thread(target=lambda: lines.extend(editor.stdout), daemon=True)
        reader.start()
        deadline = time.monotonic() + 20
        while not any(line.startswith("placed") for line in list(lines)):
            if time.monotonic() > deadline or editor.poll() is not None:
                editor.kill()
                return f"run {seed}: the editor never placed its entries"
            time.sleep(0.01)
        time.sleep(rng.uniform(0.0, 2.0))
        killed_at = milliseconds()
        editor.send_signal(signal.SIGKILL)
        editor.wait()
        reader.join(timeout=5)

        done = {}  # action -> when it was done
        placed_at = None
        for line in lines:
            words = line.split()
            if words and words[0] == "placed":
                placed_at = int(words[1])
            elif len(words) == 3 and words[0] == "done":
                done[int(words[1])] = int(words[2])
        last = max(done, default=0)

        look = subprocess.run([child, "look"], capture_output=True, env=env, cwd=work, text=True,
                              timeout=60)
        out = look.stdout.splitlines()
        questions = [line for line in out if line.startswith("question ")]
        if out == ["nothing"]:
            if killed_at - placed_at > ALLOWED_LAG_MS:
                return (f"run {seed}: killed {killed_at - placed_at} ms after the level became "
                        f"unsaved, and nothing was offered")
            return None
        if len(questions) != 1:
            return f"run {seed}: the start asked {questions!r}"
        rank = next((line[5:] for line in out if line.startswith("rank ")), None)
        if "unsaved 1" not in out:
            return f"run {seed}: the restored level is not unsaved: {out!r}"
        # The Player alone, as the first click left it: the gunner came just after, at "placed".
        if ", 1 entry)" in questions[0] and rank == "":
            if killed_at - placed_at <= ALLOWED_LAG_MS:
                return None
        # The restored level is that after some action k the editor had done (or was doing when
        # it died), and it was still the newest within the allowed lag before the kill.
        for actions in range(last + 1, -1, -1):
            if rank_after(actions) != rank:
                continue
            superseded = done.get(actions + 1)
            if superseded is None or killed_at - superseded <= ALLOWED_LAG_MS:
                return None
        return (f"run {seed}: restored a Rank of {len(rank or '')} characters ({out!r}); the editor had done "
                f"{last} actions when killed, the last at {killed_at - done.get(last, placed_at)} ms "
                f"before the kill")
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    if len(sys.argv) != 2:
        print("usage: killed_while_editing_test.py path/to/grhw-test-editing-child", file=sys.stderr)
        return 2
    child = os.path.abspath(sys.argv[1])
    seed = int(os.environ.get("KILL_SEED", str(random.randrange(1 << 30))))
    with concurrent.futures.ThreadPoolExecutor(max_workers=4) as pool:
        failures = [f for f in pool.map(lambda n: one_run(child, seed + n), range(RUNS)) if f]
    if failures:
        print(f"FAIL (KILL_SEED={seed}): {len(failures)} of {RUNS} runs", file=sys.stderr)
        for failure in failures[:10]:
            print("  " + failure, file=sys.stderr)
        return 1
    print(f"PASS: {RUNS} editors killed at random points of editing; each next start offered "
          f"the newest work (KILL_SEED={seed})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
