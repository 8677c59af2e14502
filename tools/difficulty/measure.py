"""Measures the first-try win rate of each bot player on every shipped level and writes the
difficulty table (Markdown) and its plot (PNG).

Each player plays every shipped level in turn from a fresh profile, once per seed, the seeds in
parallel processes. A level counts as won on the first try when the player, having won the levels
before it, wins it without dying and without losing it any other way (a shot hostage). A level
the player cannot win at all (more deaths than --max-deaths) counts as failed, and the next run of
that seed goes on from the next level on the same profile.
"""
import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import plot  # noqa: E402

PLAYERS = ["expert", "casual", "beginner"]


def shipped_levels(resources):
    """Level numbers with a level file: Map/Map 1 up to the first missing one, as the game finds them."""
    n = 0
    while os.path.exists(os.path.join(resources, "Map", f"Map {n + 1}.json")):
        n += 1
    return list(range(1, n + 1))


def play(binary, player, seed, last, max_deaths, work):
    """One seed of one player through levels 1..last: {level: record} from the game's own reports."""
    profile = os.path.join(work, f"{player}-{seed}")
    os.makedirs(profile, exist_ok=True)
    records, first = {}, 1
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    while first <= last:
        report = os.path.join(work, f"{player}-{seed}-from-{first}.json")
        cmd = [binary, "--headless", "--autoplay", "--levels", f"{first}-{last}", "--player", player,
               "--seed", str(seed), "--max-deaths", str(max_deaths), "--profile", profile, "--report", report]
        done = subprocess.run(cmd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
        if not os.path.exists(report):
            raise RuntimeError(f"{' '.join(cmd)} wrote no report: {done.stderr.strip()[-500:]}")
        with open(report) as f:
            levels = json.load(f)["levels"]
        if not levels:
            raise RuntimeError(f"{' '.join(cmd)} played no level: {done.stderr.strip()[-500:]}")
        for r in levels:
            records[r["level"]] = r
        first = levels[-1]["level"] + 1
    return player, seed, records


def first_try(r):
    return r["result"] == "won" and r["deaths"] == 0 and r["losses"] == 0


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    root = os.path.dirname(os.path.dirname(here))
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--binary", default=os.path.join(root, "build", "release", "src", "slowshot"))
    ap.add_argument("--resources", default=os.path.join(root, "resources"))
    ap.add_argument("--seeds", type=int, default=20)
    ap.add_argument("--jobs", type=int, default=min(8, os.cpu_count() or 1))
    ap.add_argument("--max-deaths", type=int, default=20)
    ap.add_argument("--table", default=os.path.join(root, "docs", "difficulty.md"))
    ap.add_argument("--plot", default=os.path.join(root, "docs", "images", "difficulty.png"))
    ap.add_argument("--keep", help="keep the runs' reports in this folder (by default a temporary one)")
    ap.add_argument("--from", dest="source", help="write the table and plot from the reports kept in this folder "
                                                   "by --keep, without playing")
    args = ap.parse_args()

    levels = shipped_levels(args.resources)
    if not levels:
        sys.exit(f"no levels under {args.resources}/Map")
    seeds = list(range(1, args.seeds + 1))
    results = {p: {} for p in PLAYERS}
    if args.source:
        for p in PLAYERS:
            for s in seeds:
                results[p][s] = kept(args.source, p, s)
    else:
        with tempfile.TemporaryDirectory(prefix="slowshot-difficulty-") as temporary:
            work = args.keep or temporary
            os.makedirs(work, exist_ok=True)
            with concurrent.futures.ThreadPoolExecutor(args.jobs) as pool:
                runs = [pool.submit(play, args.binary, p, s, levels[-1], args.max_deaths, work) for p in PLAYERS
                        for s in seeds]
                for run in concurrent.futures.as_completed(runs):
                    player, seed, records = run.result()
                    results[player][seed] = records
                    print(f"{player} seed {seed}: {sum(first_try(r) for r in records.values())}/{len(levels)} "
                          f"first try", flush=True)
    write_table(args, levels, seeds, results)


def kept(folder, player, seed):
    """{level: record} of one seed of one player from the reports `play` left in folder."""
    prefix = f"{player}-{seed}-from-"
    names = sorted((n for n in os.listdir(folder) if n.startswith(prefix) and n.endswith(".json")),
                   key=lambda n: int(n[len(prefix):-len(".json")]))
    if not names:
        raise RuntimeError(f"no reports of {player} seed {seed} in {folder}")
    records = {}
    for name in names:
        with open(os.path.join(folder, name)) as f:
            for r in json.load(f)["levels"]:
                records[r["level"]] = r
    return records


def write_table(args, levels, seeds, results):
    """The page (table and goals) and the plot from the records of every player and seed."""

    def rate(player, level):
        return sum(first_try(results[player][s][level]) for s in seeds) / len(seeds)

    def won(player, level):
        return sum(results[player][s][level]["result"] == "won" for s in seeds) / len(seeds)

    def deaths(player, level):
        return sum(results[player][s][level]["deaths"] for s in seeds) / len(seeds)

    bosses = [l for l in levels if any("boss" in results[p][s][l] for p in PLAYERS for s in seeds)]
    rates = {p: [rate(p, l) for l in levels] for p in PLAYERS}
    os.makedirs(os.path.dirname(args.plot), exist_ok=True)
    plot.write_plot(args.plot, levels, [(p, rates[p]) for p in PLAYERS], bosses)

    pct = lambda v: f"{round(v * 100)} %"
    out = ["# Difficulty: the first-try win rate by level", "",
           "Measured, not guessed: `scripts/difficulty` (release build) has each bot player "
           "(docs/autoplay.md, `--player`) play every shipped level in turn from a fresh profile, "
           f"once per seed ({len(seeds)} seeds, 1 to {len(seeds)}), and writes this page and its plot. "
           "A level is won on the first try when the player, having won the levels before it, wins it "
           "without a death and without losing it another way (a shot hostage). \"won\" counts the seeds "
           f"in which the level was won at all, within {args.max_deaths} deaths; \"deaths\" is the mean per seed.",
           "", "![first-try win rate by level](images/difficulty.png)", "",
           "| level | " + " | ".join(f"{p} first try" for p in PLAYERS) + " | " +
           " | ".join(f"{p} won" for p in PLAYERS[1:]) + " | " + " | ".join(f"{p} deaths" for p in PLAYERS[1:]) + " |",
           "|---" * (1 + len(PLAYERS) + 2 * (len(PLAYERS) - 1)) + "|"]
    for i, l in enumerate(levels):
        name = f"{l} (boss)" if l in bosses else str(l)
        out.append(f"| {name} | " + " | ".join(pct(rates[p][i]) for p in PLAYERS) + " | " +
                   " | ".join(pct(won(p, l)) for p in PLAYERS[1:]) + " | " +
                   " | ".join(f"{deaths(p, l):.1f}" for p in PLAYERS[1:]) + " |")

    def mean(p, lo, hi):
        part = [rates[p][l - 1] for l in levels if lo <= l <= hi]
        return sum(part) / len(part) if part else None

    def named(levels_):
        return ("level " if len(levels_) == 1 else "levels ") + ", ".join(map(str, levels_))

    def below(p, lo, hi, bar):
        return [l for l in levels if lo <= l <= hi and rates[p][l - 1] < bar]

    out += ["", "## Against the goals", ""]
    miss = below("expert", 1, levels[-1], 1.0)
    out.append(f"- The expert wins every level on the first try: "
               + ("yes." if not miss else f"no: {named(miss)} not always."))
    m = mean("casual", 1, 20)
    if m is not None:
        low = below("casual", 1, 20, 0.9)
        out.append(f"- The casual player wins at least 90 % of levels 1-20 on the first try: {pct(m)} over them "
                   f"({'yes' if m >= 0.9 else 'no'})" + (f"; below 90 %: {named(low)}." if low else "."))
    lost = [l for l in levels if l <= 10 and won("beginner", l) < 1.0]
    ft = [l for l in levels if l <= 10 and rates["beginner"][l - 1] < 1.0]
    out.append("- The beginner wins levels 1-10: " + ("yes" if not lost else f"no, not always: {named(lost)}")
               + (f"; not always on the first try: {named(ft)}." if ft else ", each on the first try."))
    late = mean("casual", 90, 100)
    if late is not None:
        tens = ", ".join(f"{lo}-{min(lo + 9, levels[-1])}: {pct(mean('casual', lo, lo + 9))}"
                         for lo in range(1, levels[-1] + 1, 10))
        out.append(f"- The casual player's first-try rate falls gradually to 50-70 % by levels 90-100: "
                   f"{pct(late)} over them ({'yes' if 0.5 <= late <= 0.7 else 'no'}); by ten levels: {tens}.")

    def around(i):
        """The casual rates of the neighbours of the i-th level: the levels within two of it, two before
        and two after (four; fewer at the ends), the level itself left out."""
        return [rates["casual"][j] for j in range(max(0, i - 2), min(len(levels), i + 3)) if j != i]

    cliffs = [l for i, l in enumerate(levels)
              if around(i) and rates["casual"][i] < sum(around(i)) / len(around(i)) - 0.25]
    out.append("- No cliff for the casual player (no level more than 25 points below the mean of its neighbours: "
               "the four levels within two of it, two before and two after, fewer at the ends): "
               + ("none." if not cliffs else f"cliffs at {named(cliffs)}."))
    for l in bosses:
        i = levels.index(l)
        m = sum(around(i)) / len(around(i))
        peak = rates["casual"][i] < m
        out.append(f"- Boss level {l} a peak (a lower casual rate than its neighbours' mean, but no cliff): "
                   f"{pct(rates['casual'][i])} against {pct(m)} "
                   f"({'yes' if peak and l not in cliffs else 'no'}); marked on the plot.")
    out += ["", "Why the levels below a goal fall short, as far as it was looked into: docs/autoplay.md.", ""]
    with open(args.table, "w") as f:
        f.write("\n".join(out))
    print(args.table)
    print(args.plot)


if __name__ == "__main__":
    main()
