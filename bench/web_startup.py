#!/usr/bin/env python3
"""Start-up benchmark of the web build: the page of Knobelwix beside a bare Emscripten page.

usage: web_startup.py SITE BARE_SITE [--runs N] [--count-runs M]

In headless Chromium (the browser tests' session), with both folders served from 127.0.0.1 and
nothing cached (every answer says no-store), it loads Knobelwix.html from SITE and
bare_window.html from BARE_SITE N times each, alternately, and measures in the page
  - first contentful paint: from the start of the navigation (the page's time origin) to the
    browser's first paint of text or an image ("first-contentful-paint"); the bare page paints
    one line of text in a window of the main window's size, Knobelwix its whole main window;
  - start to window painted: to the first animation frame in which the main window
    [data-form="Form1"] is in the page and shown;
once on the machine's own loopback and twice on an emulated line of 50 ms latency and 10 Mbit/s
each way (DevTools' Network.emulateNetworkConditions), where what is fetched after what counts:
with the files as they are, and gzip-compressed as a server set up for it sends them.
Then, M times each in one page of Knobelwix, from the Enter key (a listener ahead of the page's
own) to the result box shown in the page (a mutation observer) and to the first animation frame
with it (its paint, which waits for the display's next frame), for the count 1 and the largest
count 2147483647; the difference is what the rolls cost.

It also says which of the site's files a first visit loads at ratio 1, and their size as sent
gzip-compressed (web_size.py gives every file of the site).

A timing benchmark, not a test: it prints a table and never fails on a figure; the targets
(first contentful paint at most 1.1 x the bare page's, 1.3 x on the emulated line) are printed
beside the ratios.
"""

import argparse
import os
import statistics
import sys
import tempfile
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "drive"))
sys.path.insert(0, HERE)

from browser import BrowserSession, missing_tools  # noqa: E402
from pagedriver import PageDriver  # noqa: E402
from startup import summary  # noqa: E402
from web_size import compressed  # noqa: E402

LARGEST_COUNT = 2147483647

# Runs in every page before its own scripts: notes the frame in which the main window first
# shows, and from an Enter in the main window to the frame in which a box first shows.
WATCH = """
(() => {
    const shown = selector => {
        const element = document.querySelector(selector);
        return element !== null && element.getBoundingClientRect().width > 0;
    };
    window.knobelwixBench = {contentfulPaint: null, windowPainted: null, enter: null,
                             boxShown: null, boxPainted: null};
    new PerformanceObserver(list => {
        for (const entry of list.getEntries())
            if (entry.name === "first-contentful-paint")
                knobelwixBench.contentfulPaint = entry.startTime;
    }).observe({type: "paint", buffered: true});
    // The moment the box is in the page and shown: the end of the task that showed it.
    new MutationObserver(() => {
        if (knobelwixBench.enter !== null && knobelwixBench.boxShown === null
                && shown("[data-box]"))
            knobelwixBench.boxShown = performance.now();
    }).observe(document, {childList: true, subtree: true, attributes: true});
    const watchWindow = () => {
        if (shown('[data-form="Form1"]'))
            knobelwixBench.windowPainted = performance.now();
        else
            requestAnimationFrame(watchWindow);
    };
    requestAnimationFrame(watchWindow);
    addEventListener("keydown", event => {
        if (event.key !== "Enter" || shown("[data-box]"))
            return;
        knobelwixBench.enter = performance.now();
        knobelwixBench.boxShown = knobelwixBench.boxPainted = null;
        const watchBox = () => {
            if (shown("[data-box]"))
                knobelwixBench.boxPainted = performance.now();
            else
                requestAnimationFrame(watchBox);
        };
        requestAnimationFrame(watchBox);
    }, true);
})();
"""


def bench_value(session, name):
    return session.evaluate(f"knobelwixBench.{name}")


# The emulated line: 50 ms each way's latency, 10 Mbit/s each way, in bytes per second.
SLOW_LINE = dict(offline=False, latency=50, downloadThroughput=10e6 / 8,
                 uploadThroughput=10e6 / 8)
FAST_LINE = dict(offline=False, latency=0, downloadThroughput=-1, uploadThroughput=-1)
# Each line: how the pages come (emulated line, answers gzip-compressed) and the target for
# Knobelwix's first contentful paint over the bare page's.
LINES = {"loopback": (FAST_LINE, False, 1.1), "50 ms, 10 Mbit/s": (SLOW_LINE, False, 1.3),
         "50 ms, 10 Mbit/s, gzip": (SLOW_LINE, True, 1.3)}


def one_start(session, path):
    """Milliseconds from the navigation's start to the first contentful paint and to the frame
    that paints the main window."""
    session.open(path)
    session.wait_until(lambda: None not in (bench_value(session, "windowPainted"),
                                            bench_value(session, "contentfulPaint")), 30,
                       f"the main window of {path} to show")
    return bench_value(session, "contentfulPaint"), bench_value(session, "windowPainted")


def enter_to_box(session, driver, count):
    session.key(*["Backspace"] * len(str(LARGEST_COUNT)))
    session.type_text(str(count))
    session.key("Enter")
    session.wait_until(lambda: bench_value(session, "boxPainted") is not None, 300,
                       f"the result box for {count}")
    enter = bench_value(session, "enter")
    shown, painted = bench_value(session, "boxShown"), bench_value(session, "boxPainted")
    driver.close_box("Escape", "the result box")
    return shown - enter, painted - enter


def measure(site, bare_site, runs, count_runs):
    with tempfile.TemporaryDirectory(prefix="knobelwix-web-bench-") as served:
        # One server for both pages: each under a folder name of its own.
        os.symlink(os.path.abspath(site), os.path.join(served, "knobelwix"))
        os.symlink(os.path.abspath(bare_site), os.path.join(served, "bare"))
        pages = {"Knobelwix": "knobelwix/Knobelwix.html", "bare page": "bare/bare_window.html"}
        # Chromium's: the emulated line is a DevTools call.
        with BrowserSession(served, browser="chromium") as session:
            session.add_start_script(WATCH)
            for path in pages.values():  # the first loads warm the disk cache
                one_start(session, path)
            loaded = first_visit(session, site)
            starts = {}
            for line, (conditions, compressed_answers, _) in LINES.items():
                session.call("Network.emulateNetworkConditions", **conditions)
                session.server.compress = compressed_answers
                starts[line] = {name: [] for name in pages}
                for _ in range(runs):
                    for name, path in pages.items():
                        starts[line][name].append(one_start(session, path))
            session.call("Network.emulateNetworkConditions", **FAST_LINE)
            session.server.compress = False

            driver = PageDriver(session, pages["Knobelwix"])
            driver.start()
            driver.wait_for_focus("EdtAnzahl", "the focus in the field")
            enter_to_box(session, driver, 1)  # the first box warms the code that shows one
            boxes = {1: [], LARGEST_COUNT: []}
            for _ in range(count_runs):
                for count in boxes:
                    boxes[count].append(enter_to_box(session, driver, count))
            boxes = {count: tuple(zip(*runs)) for count, runs in boxes.items()}
            version = session.browser_version()
    return starts, boxes, version, loaded


def first_visit(session, site):
    """(files, bytes, bytes sent gzip-compressed) that the first load of Knobelwix fetched."""
    names = sorted({urllib.parse.unquote(urllib.parse.urlsplit(url).path)[len("/knobelwix/"):]
                    for url in session.requested_urls()
                    if urllib.parse.urlsplit(url).path.startswith("/knobelwix/")})
    size = sent = 0
    for name in names:
        with open(os.path.join(site, name), "rb") as file:
            data = file.read()
        size += len(data)
        sent += min(len(data), compressed(data, 6))
    return len(names), size, sent


def report(starts, boxes, runs, count_runs, version, loaded):
    print(f"\nA first visit at ratio 1 loads {loaded[0]} files: {loaded[1]:,} bytes, "
          f"{loaded[2]:,} sent gzip-compressed (level 6, where it makes a file smaller)")
    print(f"\nStart-up in headless {version}, {runs} loads each, alternately "
          f"(median [min - max]); load average {os.getloadavg()[0]:.2f}\n")
    print(f"{'':54}{'Knobelwix':>26}{'bare page':>26}{'Knobelwix vs bare':>20}{'target':>9}")
    for line, pages in starts.items():
        for column, what in enumerate(("first contentful paint", "window painted")):
            knobelwix = summary([run[column] for run in pages["Knobelwix"]])
            bare = summary([run[column] for run in pages["bare page"]])
            target = f"{LINES[line][2]:.1f} x" if column == 0 else ""
            print(f"{what + ' (' + line + ', ms)':54}"
                  f"{knobelwix[0]:>10.1f} [{knobelwix[1]:6.1f} - {knobelwix[2]:6.1f}]"
                  f"{bare[0]:>10.1f} [{bare[1]:6.1f} - {bare[2]:6.1f}]"
                  f"{knobelwix[0] / bare[0]:>18.2f} x{target:>9}")
    print(f"\nEnter to result box, one page, {count_runs} runs per count (median [min - max]):"
          "\nshown in the page, and painted (the next animation frame)\n")
    print(f"{'':30}{'shown':>26}{'painted':>26}")
    for count, (shown, painted) in boxes.items():
        print(f"{'count ' + str(count):30}" + "".join(
            f"{median:>10.1f} [{low:6.1f} - {high:6.1f}]"
            for median, low, high in (summary(shown), summary(painted))) + " ms")
    rolls = statistics.median(boxes[LARGEST_COUNT][0]) - statistics.median(boxes[1][0])
    print(f"{'difference (the rolls)':30}{rolls:>+10.1f} ms")


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("site")
    parser.add_argument("bare_site")
    parser.add_argument("--runs", type=int, default=25)
    parser.add_argument("--count-runs", type=int, default=5)
    args = parser.parse_args()
    missing = missing_tools("chromium")
    if missing:
        sys.exit(f"missing tools: {', '.join(missing)} (scripts/install-deps.sh web)")
    results = measure(args.site, args.bare_site, args.runs, args.count_runs)
    report(*results[:2], args.runs, args.count_runs, *results[2:])


if __name__ == "__main__":
    main()
