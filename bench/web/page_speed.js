// The page's speed in the system's Chromium, against the native program:
//   node bench/web/page_speed.js PAGE_DIR NATIVE_RELEASE_BUILD
// prints the page's size, the time from opening the page to its first picture, and the time a
// 10^6-step and a 10^7-step transient (the first example model, "X = 1(t)", time 1000, step
// 0.001 and 0.0001) take in the page and in vorelin-replay of the Release build. In the page
// that is the time from the key to the program's next wait for a key, the curve drawn; in
// vorelin-replay the time of a script that computes it kRepeats times over and above the same
// script without it, per run.
'use strict';
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {PageSession} = require('../../tests/web/page_session');

const [pageDir, nativeBuild] = process.argv.slice(2);
const kOpenWithStep = (step) => 'Enter F3 Enter F6 Esc Down Down Enter ' +
                               `Down Enter "1000" Enter Down Enter "${step}" Enter Down`;
const kRuns = 5;
// "Расчет___" stays chosen after a run, so each Enter computes the transient again.
const kRepeats = 10;

function nativeMs(script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vorelin-speed-'));
  const examples = path.join(nativeBuild, 'data', 'examples');
  for (const name of fs.readdirSync(examples))
    if (name.endsWith('.mod')) fs.copyFileSync(path.join(examples, name), path.join(dir, name));
  fs.writeFileSync(path.join(dir, 'keys'), script);
  const started = process.hrtime.bigint();
  execFileSync(path.join(nativeBuild, 'bin', 'vorelin-replay'), ['--dir', dir, path.join(dir, 'keys')]);
  const ms = Number(process.hrtime.bigint() - started) / 1e6;
  fs.rmSync(dir, {recursive: true, force: true});
  return ms;
}

// Installed before the page's own script, so its key listener comes first: the time of each
// key, and of the program's first wait for a key after it.
function watchKeys() {
  window.speed = {keyAt: null, idleAt: null};
  window.addEventListener('keydown', function () {
    if (!window.speed.watching) {
      window.speed.watching = true;
      const setWaiting = VorelinPage.setWaiting;
      VorelinPage.setWaiting = function (flag) {
        if (flag && window.speed.idleAt === null) window.speed.idleAt = performance.now();
        return setWaiting.call(this, flag);
      };
    }
    window.speed.keyAt = performance.now();
    window.speed.idleAt = null;
  }, true);
}

async function timeNextKey(session) {
  await session.pressKey('Enter');
  await session.page.waitForFunction('window.speed.idleAt !== null', {polling: 5, timeout: 60000});
  await session.waitIdle();
  return session.page.evaluate(function () { return window.speed.idleAt - window.speed.keyAt; });
}

async function main() {
  const size = ['vorelin.html', 'vorelin.js', 'vorelin.wasm', 'vorelin.data']
                   .reduce((sum, name) => sum + fs.statSync(path.join(pageDir, name)).size, 0);
  console.log(`page files: ${size} bytes`);
  const session = await PageSession.open(pageDir);
  try {
    await session.page.evaluateOnNewDocument(watchKeys);
    await session.load('?scale=1');
    const first = await session.page.evaluate(() => VorelinPage.firstPictureMs);
    console.log(`first picture: ${first.toFixed(0)} ms after the page was opened`);
    for (const [steps, step] of [['10^6', '1e-3'], ['10^7', '1e-4']]) {
      const open = kOpenWithStep(step);
      const pageTimes = [];
      await session.reload();
      await session.run(open, async () => {});
      for (let run = 0; run < kRuns; ++run)
        pageTimes.push(await timeNextKey(session));
      const best = (times) => Math.min(...times);
      const withRuns = [];
      const without = [];
      for (let run = 0; run < kRuns; ++run) {
        withRuns.push(nativeMs(open + ' Enter'.repeat(kRepeats)));
        without.push(nativeMs(open));
      }
      const native = (best(withRuns) - best(without)) / kRepeats;
      console.log(`${steps}-step transient: page ${best(pageTimes).toFixed(1)} ms, native ` +
                  `${native.toFixed(1)} ms (best of ${kRuns}), ratio ` +
                  `${(best(pageTimes) / native).toFixed(2)}`);
    }
  } finally {
    await session.close();
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
