// What a reader of the inspector's page sees, in headless Chromium through
// playwright-core: every picture loaded, one row per control, every differing fact
// of the text report in its row, no scripts; and by the check asked for:
//   plain                      nothing more
//   no-new                     the page marks no fact new against its baseline
//   new CONTROL FACT           exactly that fact is new, and where it is a place the
//                              overlay draws the control both where it must be and where it is
//   readable                   with many differences: no label shows until its box is
//                              hovered, every box lies inside the picture (one outside is
//                              an arrow at its edge, listed under it), and the facts that
//                              one condition explains are listed once, at the top
// usage: node report_page.mjs PLAYWRIGHT_DIR PAGE TEXT_REPORT SCREENSHOT CHECK [CONTROL FACT]
import { createRequire } from 'module';
import { readFileSync } from 'fs';
import { dirname, join, resolve } from 'path';
import { pathToFileURL } from 'url';

const [driverDir, page, textReport, screenshot, check, control, fact] = process.argv.slice(2);
const require = createRequire(join(resolve(driverDir), 'node_modules', 'x.js'));
const { chromium } = require('playwright-core');

let failures = 0;
const pass = (what) => console.log(`ok   ${what}`);
const fail = (what) => { console.log(`FAIL ${what}`); failures++; };
const expect = (condition, what, detail = '') => (condition ? pass(what) : fail(detail ? `${what}: ${detail}` : what));

// The text report: control headings and the differing facts under them (the groups
// that one condition explains, before the controls, are not controls).
function parseText(text) {
  const controls = [], differing = [];
  let current = null;
  const lines = text.split(/\r?\n/);
  for (let i = 0; i < lines.length; i++) {
    const line = lines[i];
    if (line.startsWith('explained by one condition, ')) { current = null; continue; }
    if (line !== '' && !line.startsWith(' ') && i > 0 && lines[i - 1] === '' &&
        !/^\d+ facts: /.test(line) && !line.startsWith('against the baseline ') && !line.startsWith('Not read in this run') &&
        !line.startsWith('warning: ')) {
      current = line;
      controls.push(line);
      continue;
    }
    const m = /^  (.+?): differs: expected "(.*)", got "(.*)"(?: \[(.*)\])?(?: \(explained by .*, above\))?$/.exec(line);
    if (m && current) differing.push({ control: current, fact: m[1], expected: m[2], got: m[3], seen: m[4] || '' });
  }
  return { controls, differing };
}

const place = (text) => {
  const m = /^(-?\d+),(-?\d+) (\d+)x(\d+)$/.exec(text);
  return m && { left: +m[1], top: +m[2], width: +m[3], height: +m[4] };
};

const report = JSON.parse(readFileSync(join(dirname(page), 'report.json'), 'utf8'));
const text = parseText(readFileSync(textReport, 'utf8'));
const args = process.getuid && process.getuid() === 0 ? ['--no-sandbox'] : [];
const browser = await chromium.launch({ executablePath: process.env.TAMARIN_CHROMIUM || '/usr/bin/chromium', args });
try {
  const tab = await browser.newPage({ viewport: { width: 1000, height: 1300 } });
  await tab.goto(pathToFileURL(resolve(page)).href, { waitUntil: 'load' });

  const images = await tab.$$eval('img', (all) => all.map((img) => ({
    src: img.getAttribute('src'), loaded: img.complete && img.naturalWidth > 0,
    natural: `${img.naturalWidth}x${img.naturalHeight}`, shown: `${img.width}x${img.height}` })));
  const broken = images.filter((img) => !img.loaded || img.natural !== img.shown);
  expect(images.length > 0 && broken.length === 0, `every picture loaded at its own size (${images.length})`,
         JSON.stringify(broken));
  expect(await tab.$$eval('script', (s) => s.length) === 0, 'the page has no scripts');

  const rows = await tab.$$eval('tr.control', (all) => all.map((row) => row.dataset.control));
  const names = report.controls.map((c) => c.name);
  expect(JSON.stringify(rows) === JSON.stringify(names) && JSON.stringify(rows) === JSON.stringify(text.controls),
         `one row per control (${rows.length})`,
         `page ${JSON.stringify(rows)}, report.json ${JSON.stringify(names)}, text ${JSON.stringify(text.controls)}`);

  const shown = await tab.$$eval('tr.fact', (all) => all.map((row) => ({
    control: row.dataset.control, fact: row.dataset.fact, outcome: row.querySelector('.outcome').textContent,
    expected: row.querySelector('.expected').textContent, got: row.querySelector('.got').textContent,
    seen: row.querySelector('.seen') ? row.querySelector('.seen').firstChild.textContent : '',
    visible: row.getBoundingClientRect().height > 0 })));
  const missing = text.differing.filter((d) => !shown.some((row) => row.control === d.control && row.fact === d.fact &&
      row.outcome === 'differs' && row.expected === d.expected && row.got === d.got && row.visible));
  expect(text.differing.length > 0 && missing.length === 0,
         `every differing fact of the text report shown (${text.differing.length})`, JSON.stringify(missing.slice(0, 5)));

  const fresh = shown.filter((row) => row.seen === 'new');
  if (check === 'no-new') {
    expect(fresh.length === 0, 'no fact marked new against the baseline', JSON.stringify(fresh));
  } else if (check === 'new') {
    expect(fresh.length === 1 && fresh[0].control === control && fresh[0].fact === fact,
           `exactly ${control} ${fact} marked new`, JSON.stringify(fresh));
    const line = text.differing.find((d) => d.control === control && d.fact === fact);
    if (fact === 'rect' && line) {
      const boxes = await tab.$$eval(`div.box[data-control="${control}"]`, (all) => {
        const picture = document.querySelector('.picture img').getBoundingClientRect();
        return all.map((box) => {
          const r = box.getBoundingClientRect();
          return { place: box.dataset.place, left: r.left - picture.left, top: r.top - picture.top, width: r.width,
                   height: r.height, border: getComputedStyle(box).borderTopColor,
                   inside: r.left >= picture.left && r.top >= picture.top && r.right <= picture.right && r.bottom <= picture.bottom };
        });
      });
      const must = boxes.find((b) => b.place === 'expected'), is = boxes.find((b) => b.place === 'actual');
      const want = place(line.expected), got = place(line.got);
      expect(must && is && want && got && must.width === want.width && must.height === want.height &&
             is.width === got.width && is.height === got.height && is.left - must.left === got.left - want.left &&
             is.top - must.top === got.top - want.top && must.inside && is.inside,
             `the overlay draws ${control} where it must be (${line.expected}) and where it is (${line.got})`,
             JSON.stringify(boxes));
    }
  }
  if (check === 'readable') {
    const boxes = await tab.$$eval('div.box', (all) => {
      const picture = document.querySelector('.picture').getBoundingClientRect();
      return all.map((box) => {
        const r = box.getBoundingClientRect();
        return { control: box.dataset.control, outside: box.classList.contains('outside'),
                 label: getComputedStyle(box.querySelector('span')).display,
                 inside: r.left >= picture.left - 1 && r.top >= picture.top - 1 && r.right <= picture.right + 1 &&
                         r.bottom <= picture.bottom + 1 };
      });
    });
    const shownLabels = boxes.filter((b) => b.label !== 'none');
    expect(boxes.length > 20 && shownLabels.length === 0, `no label shows before its box is hovered (${boxes.length} boxes)`,
           JSON.stringify(shownLabels.slice(0, 3)));
    const arrows = boxes.filter((b) => b.outside);
    const listed = await tab.$$eval('ol.outside-list li', (all) => all.length);
    expect(arrows.every((b) => b.inside) && arrows.length === listed,
           `every box outside the picture is an arrow at its edge, listed under it (${arrows.length})`,
           JSON.stringify(arrows));
    // The pointer over the middle of a box the picture shows whole, as a reader would
    // hover it: the picture itself must not scroll to bring a clipped box into view.
    const target = await tab.$$eval('div.box.differs:not(.outside)', (all) => {
      const picture = document.querySelector('.picture').getBoundingClientRect();
      const whole = all.map((box, index) => ({ index, r: box.getBoundingClientRect() }))
        .find(({ r }) => r.left >= picture.left && r.top >= picture.top && r.right <= picture.right &&
                         r.bottom <= picture.bottom && r.width > 4 && r.height > 4);
      if (!whole) return null;
      all[whole.index].scrollIntoView({ block: 'center' });
      const r = all[whole.index].getBoundingClientRect();
      return { index: whole.index, x: r.left + 2, y: r.top + r.height / 2 };
    });
    expect(target !== null, 'a differing box lies wholly inside the picture, to be hovered');
    if (target) {
      await tab.mouse.move(target.x, target.y);
      const hovered = await tab.$$eval('div.box.differs:not(.outside)', (all, i) =>
        getComputedStyle(all[i].querySelector('span')).display, target.index);
      expect(hovered !== 'none', 'a hovered box shows its label');
    }
    const scrolled = await tab.$eval('.picture', (p) => p.scrollLeft + p.scrollTop);
    expect(scrolled === 0, 'the picture stays where it is (no box scrolls it)', `scrolled by ${scrolled}`);
    const groups = await tab.$$eval('section.explained', (all) => all.map((s) => ({
      condition: s.dataset.condition, facts: s.querySelectorAll('li').length })));
    const want = (report.explained || []).map((g) => ({ condition: g.condition, facts: g.facts }));
    expect(want.length > 0 && JSON.stringify(groups) === JSON.stringify(want),
           `what one condition explains is listed once at the top (${JSON.stringify(want)})`, JSON.stringify(groups));
    await tab.mouse.move(0, 0);
  }
  await tab.screenshot({ path: screenshot });
  pass(`screenshot ${screenshot}`);
} finally {
  await browser.close();
}
process.exit(failures ? 1 : 0);
