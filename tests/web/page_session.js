// The page in the system's Chromium, driven as a person would through the keyboard: a server on
// 127.0.0.1, a browser with its own profile, and key scripts in vorelin-replay's form typed
// into the page one key at a time whenever the program waits for a key.
'use strict';
const {spawn} = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');

const kChromium = process.env.VORELIN_CHROMIUM || '/usr/bin/chromium';
const kKeyNames = {
  up: 'ArrowUp', down: 'ArrowDown', left: 'ArrowLeft', right: 'ArrowRight', pgup: 'PageUp',
  pgdn: 'PageDown', enter: 'Enter', esc: 'Escape', backspace: 'Backspace', space: ' ',
};
for (let n = 1; n <= 10; ++n) kKeyNames['f' + n] = 'F' + n;

// The steps of a key script: {key}, {text} or {shot}. Only what the tests use: key names,
// "text", shot FILE and comments.
function parseScript(text) {
  const steps = [];
  const tokens = text.replace(/#[^\n]*/g, ' ').match(/"(?:[^"\\]|\\.)*"|\S+/g) || [];
  for (let i = 0; i < tokens.length; ++i) {
    const token = tokens[i];
    if (token.startsWith('"')) {
      steps.push({text: token.slice(1, -1).replace(/\\(.)/g, '$1')});
    } else if (token.toLowerCase() === 'shot') {
      steps.push({shot: tokens[++i]});
    } else if (kKeyNames[token.toLowerCase()]) {
      steps.push({key: kKeyNames[token.toLowerCase()]});
    } else if (token.toLowerCase() === 'ctrlz') {
      steps.push({ctrlZ: true});
    } else {
      throw new Error('key script: unknown token ' + token);
    }
  }
  return steps;
}

async function startServer(pageDir) {
  const server = spawn(process.execPath, [path.join(__dirname, '../../host/web/serve.js'),
                                          pageDir, '0'], {stdio: ['ignore', 'pipe', 'inherit']});
  const address = await new Promise(function (resolve, reject) {
    let out = '';
    server.stdout.on('data', function (chunk) {
      out += chunk;
      const found = out.match(/http:\/\/127\.0\.0\.1:\d+\/vorelin\.html/);
      if (found) resolve(found[0]);
    });
    server.on('exit', function (code) { reject(new Error('server ended with ' + code)); });
  });
  return {server, address};
}

class PageSession {
  static async open(pageDir) {
    const session = new PageSession();
    const {server, address} = await startServer(pageDir);
    session.server = server;
    session.address = address;
    session.profile = fs.mkdtempSync(path.join(os.tmpdir(), 'vorelin-chromium-'));
    session.downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'vorelin-downloads-'));
    const args = ['--disable-gpu', '--mute-audio'];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
    session.browser = await puppeteer.launch({
      executablePath: kChromium, headless: true, userDataDir: session.profile, args,
      defaultViewport: {width: 1024, height: 768, deviceScaleFactor: 1},
    });
    session.page = await session.browser.newPage();
    session.cdp = await session.page.createCDPSession();
    await session.cdp.send('Browser.setDownloadBehavior',
                           {behavior: 'allow', downloadPath: session.downloads});
    session.errors = [];
    session.page.on('pageerror', function (e) { session.errors.push(String(e)); });
    return session;
  }

  async load(query) {
    const started = Date.now();
    await this.page.goto(this.address + (query || ''), {waitUntil: 'load'});
    await this.waitIdle();
    return Date.now() - started;
  }

  async reload() {
    await this.page.reload({waitUntil: 'load'});
    await this.waitIdle();
  }

  async waitIdle() {
    await this.page.waitForFunction('window.VorelinPage && VorelinPage.idle()',
                                    {polling: 5, timeout: 60000});
  }

  async pressKey(key) {
    await this.page.keyboard.press(key);
  }

  // A character as a keyboard of any layout types it: key and text are the character.
  async typeCharacter(ch) {
    await this.cdp.send('Input.dispatchKeyEvent', {type: 'keyDown', key: ch, text: ch});
    await this.cdp.send('Input.dispatchKeyEvent', {type: 'keyUp', key: ch});
  }

  // Runs the script; calls onShot(name) for each shot, when the page shows what it shows.
  async run(scriptText, onShot) {
    for (const step of parseScript(scriptText)) {
      await this.waitIdle();
      if (step.shot) {
        await onShot(step.shot);
      } else if (step.key) {
        await this.pressKey(step.key);
      } else if (step.ctrlZ) {
        await this.page.keyboard.down('Control');
        await this.page.keyboard.press('KeyZ');
        await this.page.keyboard.up('Control');
      } else {
        for (const ch of step.text) {
          await this.waitIdle();
          await this.typeCharacter(ch);
        }
      }
    }
    await this.waitIdle();
  }

  // The canvas's pixels as RGBA bytes.
  async canvasPixels() {
    const data = await this.page.evaluate(function () {
      const canvas = document.getElementById('screen');
      const pixels = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
      return {width: canvas.width, height: canvas.height,
              bytes: Array.from(pixels.data)};
    });
    return data;
  }

  // Decodes a PNG in the page, as the browser sees it, to RGBA bytes.
  async decodePng(file) {
    const base64 = fs.readFileSync(file).toString('base64');
    return this.page.evaluate(async function (text) {
      const bytes = Uint8Array.from(atob(text), function (c) { return c.charCodeAt(0); });
      const bitmap = await createImageBitmap(new Blob([bytes], {type: 'image/png'}),
                                             {colorSpaceConversion: 'none',
                                              premultiplyAlpha: 'none'});
      const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
      const context = canvas.getContext('2d');
      context.drawImage(bitmap, 0, 0);
      const pixels = context.getImageData(0, 0, bitmap.width, bitmap.height);
      // Black or white per pixel keeps big pictures small on the way back.
      const ink = new Array(bitmap.width * bitmap.height);
      for (let i = 0; i < ink.length; ++i) ink[i] = pixels.data[4 * i] < 128 ? 1 : 0;
      return {width: bitmap.width, height: bitmap.height,
              bytes: bitmap.width * bitmap.height <= 640 * 350 ? Array.from(pixels.data) : null,
              ink: ink.join('')};
    }, base64);
  }

  async readPageFile(name) {
    const bytes = await this.page.evaluate(function (file) {
      try {
        return Array.from(VorelinPage.files().readFile('/home/vorelin/' + file));
      } catch (e) {
        return null;
      }
    }, name);
    return bytes ? Buffer.from(bytes) : null;
  }

  async close() {
    if (this.browser) await this.browser.close();
    if (this.server) this.server.kill();
    fs.rmSync(this.profile, {recursive: true, force: true});
  }
}

module.exports = {PageSession, parseScript};
