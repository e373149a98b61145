#!/usr/bin/env python3
"""The bot's levels against every human stand-in: runs noggin_feel --json over a grid of levels,
styles and reaction times (at most 6 processes at once), prints the tables and whether each of
the levels' targets holds.

  tools/bot_grid.py [--feel build/noggin_feel] [--matches 200] [--seed-base 100001]
                    [--jobs 6] [--levels 0,1,2,3] [--styles autopilot,chaser,keeper,novice]
                    [--reactions 4,6,8,10,12,14,16,18,20,25] [--no-idle] [--save FILE]
                    [--load FILE] [--set NAME=VALUE ...]

Tune on one --seed-base, judge on another: the two seed ranges must not overlap.
Exit status: 0 when every target holds, 1 otherwise.
"""
import argparse
import concurrent.futures as cf
import json
import subprocess
import sys

LEVELS = ["Easy", "Normal", "Hard", "Champion"]
PLAYING = ["autopilot", "chaser", "keeper", "novice"]
REACTIONS = [4, 6, 8, 10, 12, 14, 16, 18, 20, 25]
# The headline: level -> (reaction, lowest, highest human win share).
HEADLINE = {0: (16, 0.75, 1.0), 1: (16, 0.40, 0.60), 2: (12, 0.25, 0.45), 3: (10, 0.15, 0.35)}
ATTACK_LEAST = {0: 0.0, 1: 0.10, 2: 0.20, 3: 0.20}


def run_cell(feel, level, style, reaction, matches, base, sets):
    cmd = [feel, "--json", "--matches", str(matches), "--seed-base", str(base),
           "--level", str(level), "--style", style]
    if reaction is not None:
        cmd += ["--reaction", str(reaction)]
    for s in sets:
        cmd += ["--set", s]
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    return json.loads(out)


def key(level, style, reaction):
    return f"{level}/{style}/{reaction}"


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--feel", default="build/noggin_feel")
    ap.add_argument("--matches", type=int, default=200)
    ap.add_argument("--seed-base", type=int, default=100001)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--levels", default="0,1,2,3")
    ap.add_argument("--styles", default=",".join(PLAYING))
    ap.add_argument("--reactions", default=",".join(map(str, REACTIONS)))
    ap.add_argument("--no-idle", action="store_true")
    ap.add_argument("--save")
    ap.add_argument("--load")
    ap.add_argument("--set", action="append", default=[])
    a = ap.parse_args()
    jobs = min(max(1, a.jobs), 6)
    levels = [int(x) for x in a.levels.split(",")]
    styles = a.styles.split(",")
    reactions = [int(x) for x in a.reactions.split(",")]

    if a.load:
        with open(a.load) as f:
            cells = json.load(f)
    else:
        todo = [(l, s, r) for l in levels for s in styles for r in reactions]
        if not a.no_idle:
            todo += [(l, "idle", None) for l in levels]
        cells = {}
        with cf.ThreadPoolExecutor(jobs) as pool:
            futs = {pool.submit(run_cell, a.feel, l, s, r, a.matches, a.seed_base, a.set):
                    (l, s, r) for l, s, r in todo}
            for fut in cf.as_completed(futs):
                cells[key(*futs[fut])] = fut.result()
        if a.save:
            with open(a.save, "w") as f:
                json.dump(cells, f)

    def get(l, s, r):
        return cells.get(key(l, s, r))

    def win(l, s, r):
        c = get(l, s, r)
        return None if c is None else 100 * c["human_win_share"]

    failures = []

    def check(ok, what):
        if not ok:
            failures.append(what)
        return ok

    any_cell = next(iter(cells.values()))
    print(f"{any_cell['matches']} matches a cell, seeds from {any_cell['seed_base']}")

    # Human wins by level, style and reaction.
    for l in levels:
        print(f"\n{LEVELS[l]}: human wins % by reaction (frames)")
        print("style      " + "".join(f"{r:>6}" for r in reactions))
        for s in styles:
            row = [win(l, s, r) for r in reactions]
            print(f"{s:<11}" + "".join(f"{w:6.1f}" if w is not None else "     -" for w in row))

    # The headline table.
    print("\nlevel     reaction  autopilot  mean of styles  target")
    for l in levels:
        r, lo, hi = HEADLINE[l]
        ws = [win(l, s, r) for s in styles if win(l, s, r) is not None]
        if not ws:
            continue
        auto = win(l, "autopilot", r)
        mean = sum(ws) / len(ws)
        ok = all(v is None or lo * 100 <= v <= hi * 100 for v in (auto, mean))
        check(ok, f"headline {LEVELS[l]} at {r}: autopilot {auto}, mean {mean:.1f}")
        print(f"{LEVELS[l]:<10}{r:>8}  {auto if auto is not None else float('nan'):9.1f}  "
              f"{mean:14.1f}  {lo*100:.0f}-{hi*100:.0f}  {'pass' if ok else 'FAIL'}")
        print(f"          per style: " + ", ".join(f"{s} {win(l, s, r):.1f}" for s in styles
                                                   if win(l, s, r) is not None))

    # Levels in order, 8 points apart, at 10 and 16 frames.
    print("\nlevel order (each step at least 8 points) at reactions 10 and 16:")
    for s in styles:
        for r in (10, 16):
            ws = [win(l, s, r) for l in levels]
            if None in ws or len(ws) < 2:
                continue
            steps = [ws[i] - ws[i + 1] for i in range(len(ws) - 1)]
            ok = all(d >= 8 - 1e-6 for d in steps)
            check(ok, f"order {s} at {r}: steps {['%.1f' % d for d in steps]}")
            print(f"  {s:<10} {r:>2}: " + " > ".join(f"{w:.1f}" for w in ws) +
                  f"  {'pass' if ok else 'FAIL'}")

    # Smoothness over reaction.
    print("\nsmoothness (to the next slower reaction: rise at most 8, fall at most 20):")
    for l in levels:
        for s in styles:
            ws = [win(l, s, r) for r in reactions]
            bad = []
            for i in range(len(ws) - 1):
                if ws[i] is None or ws[i + 1] is None:
                    continue
                d = ws[i + 1] - ws[i]
                if d > 8 + 1e-6 or d < -20 - 1e-6:
                    bad.append(f"{reactions[i]}->{reactions[i+1]} {d:+.1f}")
            check(not bad, f"smoothness {LEVELS[l]} {s}: {bad}")
            if bad:
                print(f"  FAIL {LEVELS[l]} {s}: {', '.join(bad)}")
    print("  (others pass)")

    # Every cell's play figures.
    print("\nper cell: kick-off goals, repeats, own goals, draws, goals a match, combo share, "
          "attack share, last round's faults")
    worst = {}
    for k, c in sorted(cells.items()):
        l = int(k.split("/")[0])
        s = k.split("/")[1]
        n = c["matches"]
        rep_limit = 0.20 if s == "idle" else 0.10
        tests = [
            ("kickoff_goal_share", c["kickoff_goal_share"] <= 0.05),
            ("repeat_goal_share", c["repeat_goal_share"] <= rep_limit),
            ("own_goals", c["own_goals"] <= n / 200),
            ("draw_share", c["draw_share"] <= 0.12),
            ("goals_per_match", c["goals_per_match"] >= 3),
            ("bot_combo_goal_share", c["bot_combo_goal_share"] <= 0.30),
            ("bot_attack_share", c["bot_attack_share"] >= ATTACK_LEAST[l]),
            ("faults", c["fast_bodies"] + c["ball_on_head_over_1s"] + c["shot_bursts"] +
             c["outside_pitch"] == 0),
        ]
        for name, ok in tests:
            check(ok, f"{k} {name}")
            if not ok:
                worst.setdefault(name, []).append(k)
    names = ["kickoff_goal_share", "repeat_goal_share", "own_goals", "draw_share",
             "goals_per_match", "bot_combo_goal_share", "bot_attack_share"]
    for l in levels:
        print(f"\n{LEVELS[l]}: worst cell of each figure (value, cell)")
        sub = {k: c for k, c in cells.items() if int(k.split("/")[0]) == l}
        for name in names:
            vals = [(c[name], k) for k, c in sub.items()]
            if name == "own_goals":
                vals = [(c[name] / c["matches"] * 200, k) for k, c in sub.items()]
            low_is_bad = name in ("goals_per_match", "bot_attack_share")
            v, k = (min if low_is_bad else max)(vals)
            print(f"  {name:<22} {v:7.3f}  {k}")
        faults = sum(c["fast_bodies"] + c["ball_on_head_over_1s"] + c["shot_bursts"] +
                     c["outside_pitch"] for c in sub.values())
        print(f"  {'faults (all cells)':<22} {faults:7d}")
    for name, ks in worst.items():
        print(f"FAIL {name}: {len(ks)} cells, e.g. {', '.join(ks[:6])}")

    print(f"\n{'every target holds' if not failures else f'{len(failures)} targets missed'}")
    return 0 if not failures else 1


if __name__ == "__main__":
    sys.exit(main())
