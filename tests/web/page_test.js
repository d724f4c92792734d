// The page in a real browser against vorelin-replay: the same key scripts give the same
// pictures pixel for pixel (a tuning run with NLopt's "Субплекс" among them), the files outlive
// a reload, and a printout arrives as a download.
//   node page_test.js PAGE_DIR VORELIN_REPLAY NATIVE_DATA_DIR
'use strict';
const assert = require('assert');
const {execFileSync} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const {PageSession} = require('./page_session');

const [pageDir, replay, dataDir] = process.argv.slice(2);

// Through the title screen into the model editor, the first example model loaded (F3) and
// saved under a new name, transformed (F6), then a frequency characteristic computed and
// printed as a picture.
const kFirstVisit = `
  shot title.png
  Enter shot editor.png
  F3 shot library.png
  Enter shot loaded.png
  F4 "webmod" Enter shot saved.png
  F6 shot transformed.png
  Esc shot menu.png
  Down Enter shot frequency.png
  Down Enter "0" Enter "10" Enter
  Down Enter shot graph.png
  Down Down Down Down Enter Enter Space shot printed.png
`;
// After a reload: the model of the first visit in the editor, the saved model in the library.
const kSecondVisit = `
  shot again.png
  Enter shot editor-again.png
  F3 shot library-again.png
  Esc
`;
// Then from the editor: the first example's amplitude over 0..10, the gain of its second block
// bound, "Субплекс" chosen from the method list, three desired points marked and a run of at
// most 200 evaluations, whose result panel shows the tuned gain, its evaluations and its end.
const times = (key, n) => (key + ' ').repeat(n);
const kTuning = `
  F3 Enter F6 Esc
  Down Enter
  Enter Down Down Down Enter
  Down Enter "0" Enter "10" Enter
  Down Enter
  Down Down Down Down Down Enter
  Enter Right Enter F1 F2
  Down Enter shot methods.png Down Down Down Enter shot subplex.png
  Down Enter "0.1" Right "10" Right "0.5" Esc
  Down Enter Down Right "1" Esc
  ${times('Right', 5)} ${times('Down', 15)} F2
  ${times('Right', 5)} ${times('Down', 3)} F2
  ${times('Right', 10)} ${times('Down', 6)} F2 Esc shot desired.png
  Down Enter "200" Enter
  Down Down Enter shot tuned.png Esc shot tuned-curve.png
`;

// The page at ?lang=en: the title screen and its help in English, as vorelin-replay --lang en.
const kEnglishVisit = `
  shot title-en.png
  F10 shot help-en.png
  Esc
`;

function replayInto(dir, script, options = []) {
  const file = path.join(dir, 'script.keys');
  fs.writeFileSync(file, script);
  execFileSync(replay, [...options, '--dir', dir, file], {stdio: 'inherit'});
  fs.rmSync(file);
}

function firstDifference(expected, actual) {
  for (let i = 0; i < expected.length; i += 4) {
    for (let c = 0; c < 4; ++c) {
      if (expected[i + c] !== actual[i + c]) {
        const pixel = i / 4;
        return `first differing pixel (${pixel % 640}, ${Math.floor(pixel / 640)})`;
      }
    }
  }
  return null;
}

async function compareShots(session, dir, script) {
  const shots = [];
  await session.run(script, async function (name) {
    shots.push({name, canvas: await session.canvasPixels()});
  });
  for (const shot of shots) {
    const expected = await session.decodePng(path.join(dir, shot.name));
    assert.strictEqual(shot.canvas.width, expected.width, shot.name + ': width');
    assert.strictEqual(shot.canvas.height, expected.height, shot.name + ': height');
    const difference = firstDifference(expected.bytes, shot.canvas.bytes);
    assert.strictEqual(difference, null, shot.name + ': ' + difference);
  }
  return shots;
}

async function waitForFile(dir, name, timeoutMs) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const file = path.join(dir, name);
    if (fs.existsSync(file) && !fs.existsSync(file + '.crdownload') && fs.statSync(file).size > 0)
      return file;
    await new Promise(function (resolve) { setTimeout(resolve, 50); });
  }
  throw new Error(name + ' was not downloaded');
}

async function main() {
  // The page's files, NLopt compiled into them, stay under 4 MB.
  const pageBytes = ['vorelin.html', 'vorelin.js', 'vorelin.wasm', 'vorelin.data']
                        .reduce((sum, name) => sum + fs.statSync(path.join(pageDir, name)).size, 0);
  assert.ok(pageBytes < 4e6, `the page's files take ${pageBytes} bytes`);

  // vorelin-replay in a directory as the page's first start leaves it: the example models and
  // the help file.
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'vorelin-web-test-'));
  for (const name of fs.readdirSync(path.join(dataDir, 'examples'))) {
    if (name.endsWith('.mod'))
      fs.copyFileSync(path.join(dataDir, 'examples', name), path.join(dir, name));
  }
  fs.copyFileSync(path.join(dataDir, 'vorelin.hlp'), path.join(dir, 'vorelin.hlp'));
  replayInto(dir, kFirstVisit);

  const session = await PageSession.open(pageDir);
  try {
    await session.load('?scale=1');

    // At scale 1 the picture is the page's top-left 640 x 350, with nothing over it.
    const screenshot = path.join(session.downloads, 'page.png');
    await session.page.screenshot({path: screenshot, clip: {x: 0, y: 0, width: 640, height: 350}});
    const shown = await session.decodePng(screenshot);
    const title = await session.decodePng(path.join(dir, 'title.png'));
    assert.strictEqual(firstDifference(title.bytes, shown.bytes), null, 'the page at scale 1');
    const box = await session.page.evaluate(function () {
      const r = document.getElementById('screen').getBoundingClientRect();
      const side = document.getElementById('side');
      return {x: r.x, y: r.y, w: r.width, h: r.height, sideShown: side.offsetParent !== null};
    });
    assert.deepStrictEqual(box, {x: 0, y: 0, w: 640, h: 350, sideShown: false});

    await compareShots(session, dir, kFirstVisit);

    // The printout: its prn bytes as the desktop's, its picture the same black and white.
    assert.deepStrictEqual(await session.readPageFile('prn'), fs.readFileSync(path.join(dir, 'prn')));
    await session.page.evaluate(function () { VorelinPage.download('prn-001.png'); });
    const received = await waitForFile(session.downloads, 'prn-001.png', 20000);
    const paper = await session.decodePng(received);
    const expectedPaper = await session.decodePng(path.join(dir, 'prn-001.png'));
    assert.strictEqual(paper.width, expectedPaper.width, 'paper width');
    assert.strictEqual(paper.height, expectedPaper.height, 'paper height');
    assert.ok(paper.ink === expectedPaper.ink, 'the paper picture differs');

    // What the browser keeps: the work of the first visit is in its storage once the keys rest.
    await session.page.waitForFunction(
        'VorelinPage.files().analyzePath("/home/vorelin/vorelin.str").exists && ' +
        'VorelinPage.keptSinceLastKey()', {polling: 50, timeout: 20000});

    replayInto(dir, kSecondVisit + kTuning);
    await session.reload();
    await compareShots(session, dir, kSecondVisit + kTuning);
    assert.deepStrictEqual(await session.readPageFile('webmod.mod'),
                           fs.readFileSync(path.join(dir, 'webmod.mod')));

    const englishDir = fs.mkdtempSync(path.join(os.tmpdir(), 'vorelin-web-test-en-'));
    try {
      fs.copyFileSync(path.join(dataDir, 'vorelin-en.hlp'), path.join(englishDir, 'vorelin-en.hlp'));
      replayInto(englishDir, kEnglishVisit, ['--lang', 'en']);
      await session.load('?scale=1&lang=en');
      await compareShots(session, englishDir, kEnglishVisit);
    } finally {
      fs.rmSync(englishDir, {recursive: true, force: true});
    }
    const side = await session.page.evaluate(function () {
      return {lang: document.documentElement.lang,
              text: document.getElementById('side').textContent};
    });
    assert.strictEqual(side.lang, 'en');
    assert.ok(!/[\u0400-\u04ff]/.test(side.text), 'Russian beside the English page: ' + side.text);
    assert.deepStrictEqual(session.errors, []);
  } finally {
    await session.close();
    fs.rmSync(dir, {recursive: true, force: true});
  }
  console.log('web page: pictures, files and printout as vorelin-replay\'s');
}

main().catch(function (error) {
  console.error(error && error.stack ? error.stack : error);
  process.exit(1);
});
