#!/usr/bin/env python3
"""The matrix's page and table (scripts/inspect-matrix.sh), written from the runs'
report.json files; each text is escaped as the report page escapes it (& < > " ').

    matrix_page.py MATRIX_FOLDER ARCH STEPS SECONDS

MATRIX_FOLDER holds plan.tsv (one line per setting: name, title, the pixels per inch
set, "managed" or "unmanaged", the screen size set or "-"), NAME.setup where a setting
could not be made (its reason), and for each run NAME-MODE/report.json, NAME-MODE.txt,
.err and .code. Before its verdict, each setting is verified against what its runs
read: the pixels per inch, who draws the frame, the screen size. A setting that could
not be made, or not as asked, is a row "could not be set up: ...", never a row of
results. Prints the table; exits with the number of settings that had a difference or
could not be set up.
"""
import datetime
import html
import json
import os
import sys

MODES = [("at rest", "at-rest"), ("--behaviour", "behaviour"), ("--motion", "motion")]


def escaped(text):
    return html.escape(text, quote=True)


def read(path):
    try:
        with open(path, encoding="utf-8", errors="replace") as f:
            return f.read().replace("\r", "")
    except OSError:
        return None


def last_line(text):
    lines = [line for line in (text or "").split("\n") if line.strip()]
    return lines[-1] if lines else ""


def run_of(folder, name, mode):
    base = os.path.join(folder, f"{name}-{mode}")
    code = (read(base + ".code") or "").strip() or "-"
    summary = last_line(read(base + ".txt")) or last_line(read(base + ".err")) or "no output"
    report = None
    text = read(os.path.join(base, "report.json"))
    if text:
        try:
            report = json.loads(text)
        except ValueError:
            report = None
    return {"code": code, "summary": summary, "report": report, "link": f"{name}-{mode}/index.html"}


def not_as_set(setting, runs):
    """Why the runs show that the setting was not made, or None."""
    for mode, run in runs:
        report = run["report"]
        if report is None:
            continue  # a run that did not inspect says so in its own cell
        conditions = report.get("conditions") or {}
        ppi = conditions.get("pixels per inch")
        if ppi != setting["ppi"]:
            return f"the {mode} run read {ppi} pixels per inch, not the {setting['ppi']} set"
        frame = conditions.get("frame drawn by", "")
        managed = frame.startswith("not the window")
        if managed != (setting["managed"] == "managed"):
            return f"the {mode} run's window was {'managed' if managed else 'not managed'} (the frame drawn by: {frame})"
        if setting["screen"] != "-" and conditions.get("screen size") != setting["screen"]:
            return f"the {mode} run's screen was {conditions.get('screen size')}, not Wine's desktop of {setting['screen']}"
    if all(run["report"] is None for _, run in runs):
        return "no run wrote its report.json, so nothing shows the setting was made"
    return None


def main():
    folder, arch, steps, seconds = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4]
    settings = []
    for line in (read(os.path.join(folder, "plan.tsv")) or "").splitlines():
        name, title, ppi, managed, screen = line.split("\t")
        settings.append({"name": name, "title": title, "ppi": int(ppi), "managed": managed, "screen": screen})
    rows, table, failing = [], [], 0
    for setting in settings:
        reason = (read(os.path.join(folder, setting["name"] + ".setup")) or "").strip()
        runs = [] if reason else [(mode, run_of(folder, setting["name"], stem)) for mode, stem in MODES]
        if not reason:
            reason = not_as_set(setting, runs) or ""
        title = escaped(setting["title"])
        if reason:
            failing += 1
            rows.append(f'<tr data-setting="{escaped(setting["name"])}"><th>{title}</th>'
                        f'<td colspan="3" class="not-set-up">could not be set up: {escaped(reason)}</td></tr>')
            table.append(f"{setting['title']:<42} could not be set up: {reason}")
            continue
        cells, texts = [], []
        for _, run in runs:
            text = f"exit {run['code']}: {run['summary']}"
            texts.append(text)
            clean = run["code"] == "0"
            cells.append(f'<td class="{"clean" if clean else "differs"}"><a href="{escaped(run["link"])}">'
                         f"{escaped(text)}</a></td>")
        failing += any(run["code"] != "0" for _, run in runs)
        rows.append(f'<tr data-setting="{escaped(setting["name"])}"><th>{title}</th>{"".join(cells)}</tr>')
        table.append(f"{setting['title']:<42} {' | '.join(texts)}")
    date = datetime.datetime.now(datetime.timezone.utc).strftime("%Y-%m-%d %H:%M UTC")
    page = (
        '<!DOCTYPE html>\n<html lang="en"><head><meta charset="utf-8"><title>tamarin-inspect: the matrix</title>\n'
        "<style>body{font:14px sans-serif;margin:1em 2em} td,th{border:1px solid #ccc;padding:3px 6px;text-align:left}\n"
        "table{border-collapse:collapse} td.clean{background:#e0f4e0} td.differs{background:#fbe0e0}\n"
        "td.not-set-up{background:#f0e0a0}</style></head><body>\n"
        f"<h1>tamarin-inspect: the matrix ({escaped(arch)})</h1>\n"
        f"<p>{escaped(date)}; motion: --motion 101 --steps {escaped(steps)}; {escaped(seconds)} s in all.</p>\n"
        "<table><tr><th>setting</th><th>at rest</th><th>--behaviour</th><th>--motion</th></tr>\n"
        + "\n".join(rows)
        + f"\n</table><p>{failing} of {len(settings)} settings had a difference or could not be set up.</p></body></html>\n")
    with open(os.path.join(folder, "index.html"), "w", encoding="utf-8") as f:
        f.write(page)
    print(f"{'setting':<42} at rest | --behaviour | --motion")
    print("\n".join(table))
    print(f"matrix: {os.path.join(folder, 'index.html')}, {seconds} s")
    print(f"{failing} of {len(settings)} settings had a difference or could not be set up")
    sys.exit(min(failing, 254))


main()
