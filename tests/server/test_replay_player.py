#!/usr/bin/env python3
"""Browser test of the sharing server's replay player: the real cratewright-server takes a shipped
solution over HTTP, then headless Chromium loads the replay page at the level's start and at the
solved position, and the screenshots must show every crate off its target at the start and every
crate on a target at the end."""
import argparse
import os
import re
import shutil
import subprocess
import sys
import tempfile
import urllib.request

# The player's colours of a crate off a target and of a crate on one (see WebAssets.cpp).
CRATE_OFF = (0xA0, 0x52, 0x2D)
CRATE_ON = (0x3F, 0x8F, 0x4F)
# Level 3 starts with no crate on a target.
LEVEL = 3


def start_server(program, folder):
    process = subprocess.Popen(
        [program, "--listen", "127.0.0.1:0", "--database", os.path.join(folder, "s.sqlite")],
        stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    line = process.stdout.readline()
    match = re.match(r"Listening on http://(127\.0\.0\.1:\d+)/", line)
    if not match:
        process.kill()
        sys.exit("the server did not start: %r" % line)
    return process, match.group(1)


def post(url, content_type, body):
    request = urllib.request.Request(url, data=body, headers={"Content-Type": content_type})
    with urllib.request.urlopen(request, timeout=15) as reply:
        return reply.read().decode()


def share(host, recording, moves):
    reply = post("http://%s/submit" % host, "application/x-www-form-urlencoded",
                 ("level=%03d&moves=%06d&nick=Browser&email=" % (LEVEL, moves)).encode())
    fields = re.findall(r'"((?:[^"]|"")*)"', reply)
    assert reply.split(",")[-2] == "1", reply
    boundary = b"PlayerTestBoundary"
    body = (b"--" + boundary + b"\r\nContent-Disposition: form-data; name=\"level\"\r\n\r\n%03d\r\n" % LEVEL
            + b"--" + boundary + b"\r\nContent-Disposition: form-data; name=\"userfile\"; filename=\"m.cwm\"\r\n"
            + b"Content-Type: text/xml\r\n\r\n" + recording + b"\r\n--" + boundary + b"--\r\n")
    return post(fields[-1], "multipart/form-data; boundary=" + boundary.decode(), body)


def screenshot(browser, url, path):
    subprocess.run([browser, "--headless", "--no-sandbox", "--disable-gpu", "--hide-scrollbars",
                    "--window-size=1100,1000", "--virtual-time-budget=5000", "--screenshot=" + path, url],
                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=120, check=True)


def colour_counts(path):
    """Pixels of each of the two crate colours in the picture, from ImageMagick's histogram."""
    histogram = subprocess.run(["convert", path, "-format", "%c", "histogram:info:-"],
                               capture_output=True, text=True, check=True).stdout
    counts = {CRATE_OFF: 0, CRATE_ON: 0}
    for line in histogram.splitlines():
        match = re.match(r"\s*(\d+):\s*\(\s*(\d+),\s*(\d+),\s*(\d+)", line)
        if match:
            colour = tuple(int(match.group(i)) for i in (2, 3, 4))
            if colour in counts:
                counts[colour] += int(match.group(1))
    return counts


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--server", required=True)
    parser.add_argument("--solutions", required=True)
    args = parser.parse_args()
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    if not browser:
        print("SKIP: no Chromium to run the player in")
        return 77

    with open(os.path.join(args.solutions, "%02d.cwm" % LEVEL), "rb") as f:
        recording = f.read()
    with tempfile.TemporaryDirectory() as folder:
        server, host = start_server(args.server, folder)
        try:
            # Every key of a shipped solution moves the worker, so its length is its move count; the
            # server replays it and would refuse any other count.
            thanks = share(host, recording, len(recording))
            assert thanks.startswith("Thank you!"), thanks
            start = os.path.join(folder, "start.png")
            solved = os.path.join(folder, "solved.png")
            screenshot(browser, "http://%s/replay/1" % host, start)
            screenshot(browser, "http://%s/replay/1#solved" % host, solved)
        finally:
            server.terminate()
            server.wait(10)
        at_start, at_end = colour_counts(start), colour_counts(solved)

    print("start:", at_start, "solved:", at_end)
    assert at_start[CRATE_OFF] > 1000 and at_start[CRATE_ON] == 0, "the start must show crates off targets only"
    assert at_end[CRATE_OFF] == 0 and at_end[CRATE_ON] > 1000, "the end must show crates on targets only"
    # The same crates, drawn the same size: only their colour changed.
    assert abs(at_end[CRATE_ON] - at_start[CRATE_OFF]) < at_start[CRATE_OFF] // 10, (at_start, at_end)
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
