#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The load that a million installs put on the weather service in one weekday.

Every desktop install downloads its station's report when it starts and then every
UpdateInterval minutes (10 by default) while it runs; cron users run `nimbalo --make-sig`
at fixed wall-clock minutes. The service updates a station's report about once an hour.
For each request the model decides whether a conditional request would be answered with the
whole report (200: the report changed since this install's last download, or it is the
session's first download) or with 304 Not Modified.

Who runs when (local time, one weekday; shares of installs):
  always on   machines that never sleep, started at a random moment
  office      log in around 08:30 (sd 40 min, 06:00-11:00), work about 9 hours (sd 1 h)
  evening     home machines, start around 19:30 (sd 60 min), about 3 hours (sd 1 h)
  cron        no desktop program: `*/15 * * * * nimbalo --make-sig`, all day
Time zones: the installs are spread over the US zones by population (UTC-5 47 %, UTC-6
29 %, UTC-7 7 %, UTC-8 17 %), the stations' catalogue being mostly a US one.

Bytes per exchange are the ones measured against the test server (request head + response
head and body); pass others with --bytes-200/--bytes-304.

Usage: bench/download_load.py [--installs 1000000] [--sample 100000] [--interval 10]
The model simulates --sample installs and scales the counts to --installs.
"""

import argparse
import random

DAY = 24 * 60 * 60
ZONES = [(-5, 0.47), (-6, 0.29), (-7, 0.07), (-8, 0.17)]
SHARES = {"always on": 0.25, "office": 0.55, "evening": 0.18, "cron": 0.02}
CRON_EVERY = 15 * 60


def clipped_normal(rng, mean, sd, low, high):
    return min(max(rng.gauss(mean, sd), low), high)


def sessions(rng, kind):
    """(start, end) in local seconds of the day, or None for cron."""
    if kind == "always on":
        return 0.0, float(DAY), rng.uniform(0, DAY)  # the phase of its schedule
    if kind == "office":
        start = clipped_normal(rng, 8.5 * 3600, 40 * 60, 6 * 3600, 11 * 3600)
        length = clipped_normal(rng, 9 * 3600, 3600, 4 * 3600, 12 * 3600)
    else:
        start = clipped_normal(rng, 19.5 * 3600, 3600, 17 * 3600, 23 * 3600)
        length = clipped_normal(rng, 3 * 3600, 3600, 1800, 5 * 3600)
    return start, min(start + length, float(DAY)), start


def request_times(rng, kind, interval):
    """The local times (seconds) of one install's requests."""
    if kind == "cron":
        return [float(t) for t in range(0, DAY, CRON_EVERY)]
    start, end, phase = sessions(rng, kind)
    if kind == "always on":
        # Running since before midnight: its schedule keeps its own phase all day.
        first = phase % interval
        return [first + k * interval for k in range(int((DAY - first) // interval) + 1)
                if first + k * interval < DAY]
    times = []
    t = start
    while t < end:
        times.append(t)
        t += interval
    return times


def simulate(args):
    rng = random.Random(args.seed)
    interval = args.interval * 60
    per_second = [0] * DAY
    changed_requests = 0
    total_requests = 0
    shares = dict(SHARES)
    desktop = 1.0 - SHARES["cron"]
    for kind in shares:
        shares[kind] = args.cron_share if kind == "cron" else SHARES[kind] / desktop * (1 - args.cron_share)
    kinds = list(shares)
    weights = [shares[k] for k in kinds]
    zone_offsets = [z for z, _ in ZONES]
    zone_weights = [w for _, w in ZONES]
    for _ in range(args.sample):
        kind = rng.choices(kinds, weights)[0]
        offset = rng.choices(zone_offsets, zone_weights)[0] * 3600
        # The minute of the hour at which this install's station publishes its report.
        change = rng.uniform(45 * 60, 60 * 60)
        times = request_times(rng, kind, interval)
        previous = None
        for local in times:
            utc = int(local - offset) % DAY
            per_second[utc] += 1
            total_requests += 1
            # The newest report's time at this moment, and whether this install has it.
            hour_start = local - (local % 3600)
            newest = hour_start + change if local >= hour_start + change else hour_start + change - 3600
            if previous is None or newest > previous:
                changed_requests += 1
            previous = local
    scale = args.installs / args.sample
    return per_second, total_requests * scale, changed_requests * scale, scale


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--installs", type=int, default=1_000_000)
    parser.add_argument("--sample", type=int, default=100_000)
    parser.add_argument("--interval", type=int, default=10, help="UpdateInterval, minutes")
    parser.add_argument("--seed", type=int, default=23)
    parser.add_argument("--cron-share", type=float, default=SHARES["cron"],
                        help="share of installs refreshed by cron instead of the desktop program")
    # Measured against tests/support/http_test_server (WeatherDownloadTest.
    # UnchangedReportIsNotSentAgain records them): request head + response.
    parser.add_argument("--bytes-200", type=int, default=122 + 493)
    parser.add_argument("--bytes-304", type=int, default=199 + 47)
    parser.add_argument("--bytes-200-conditional", type=int, default=199 + 493)
    args = parser.parse_args()

    per_second, requests, changed, scale = simulate(args)
    per_minute = [sum(per_second[m * 60:(m + 1) * 60]) * scale for m in range(DAY // 60)]
    peak_minute = max(range(len(per_minute)), key=per_minute.__getitem__)
    peak_second = max(per_second) * scale
    unchanged = requests - changed
    plain_bytes = requests * args.bytes_200
    conditional_bytes = changed * args.bytes_200_conditional + unchanged * args.bytes_304

    print(f"installs {args.installs:,} (model of {args.sample:,}), interval {args.interval} min")
    print(f"requests per day        {requests:,.0f}")
    print(f"mean requests/s         {requests / DAY:,.1f}")
    print(f"peak minute (UTC {peak_minute // 60:02d}:{peak_minute % 60:02d})"
          f"  {per_minute[peak_minute]:,.0f} requests = {per_minute[peak_minute] / 60:,.1f}/s")
    print(f"peak second             {peak_second:,.0f} requests")
    print(f"answered 200 / 304      {changed / requests:.1%} / {unchanged / requests:.1%}")
    print(f"bytes/day plain         {plain_bytes / 1e9:,.2f} GB")
    print(f"bytes/day conditional   {conditional_bytes / 1e9:,.2f} GB"
          f"  ({conditional_bytes / plain_bytes:.0%} of plain)")


if __name__ == "__main__":
    main()
