// The page's side of the web host (host/web/web_host.cpp): the canvas, the keyboard, the mouse,
// the speaker, the working directory in IndexedDB, and the downloads and uploads beside the
// picture. The program calls in through the functions of VorelinPage.

var VorelinPage = (function () {
  'use strict';
  const kWorkDir = '/home/vorelin';
  const kProgramKeys = new Set([
    'F1', 'F2', 'F3', 'F4', 'F5', 'F6', 'F7', 'F8', 'F9', 'F10', 'ArrowUp', 'ArrowDown',
    'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Enter', 'Escape', 'Backspace']);
  const kPointerMove = 0, kPointerClick = 1, kPointerRightClick = 2, kPointerWheel = 3;

  const params = new URLSearchParams(window.location.search);
  const fixedScale = parseInt(params.get('scale') || '', 10);
  // vorelin.html?lang=en: the program's texts (its --lang) and the page's own in that language.
  const language = params.get('lang');
  if (language) Module.arguments = ['--lang', language];
  const kPageTexts = {
    ru: {
      files: 'Файлы (хранятся в браузере)',
      library: 'В библиотеку',
      upload: 'Модель (.mod, .txt) или макроблок (.mac):',
      download: 'Скачать ',
      notKept: 'Браузер не хранит файлы: они пропадут с закрытием страницы.',
      ended: 'Программа завершена; любая клавиша запускает её снова.',
    },
    en: {
      files: 'Files (kept in the browser)',
      library: 'Into the library',
      upload: 'Model (.mod, .txt) or macro block (.mac):',
      download: 'Download ',
      notKept: 'The browser does not keep files: they are lost when the page is closed.',
      ended: 'The program has ended; any key starts it again.',
    },
  };
  const texts = kPageTexts[language] || kPageTexts.ru;
  const inputs = [];
  const uploads = [];
  let wake = null;
  let hidden = false;
  let waiting = false;
  let filesKept = true;
  let syncing = Promise.resolve();
  let lastKeyAt = 0;
  let lastKeptAt = -1;
  let audio = null;
  let oscillator = null;
  let gain = null;
  let picture = null;
  const page = {firstPictureMs: null, filesKept: true};

  const canvas = document.getElementById('screen');
  const side = document.getElementById('side');
  if (texts !== kPageTexts.ru) {
    document.documentElement.lang = language;
    document.getElementById('files-head').textContent = texts.files;
    document.getElementById('library-head').textContent = texts.library;
    document.getElementById('upload-label').textContent = texts.upload;
  }
  const context = canvas.getContext('2d', {alpha: false});

  function wakeHost() {
    if (wake) {
      const w = wake;
      wake = null;
      w();
    }
  }

  // Whole factors only, so every pixel of the picture is the same square of screen pixels.
  function layOut() {
    const w = canvas.width, h = canvas.height;
    if (fixedScale >= 1) {
      canvas.style.width = (w * fixedScale) + 'px';
      canvas.style.height = (h * fixedScale) + 'px';
      side.classList.toggle('hidden', fixedScale === 1);
      return;
    }
    const ratio = window.devicePixelRatio || 1;
    const sideRoom = 160;
    const factor = Math.max(1, Math.floor(Math.min(window.innerWidth * ratio / w,
                                                   (window.innerHeight - sideRoom) * ratio / h)));
    canvas.style.width = (w * factor / ratio) + 'px';
    canvas.style.height = (h * factor / ratio) + 'px';
    side.classList.remove('hidden');
  }
  window.addEventListener('resize', layOut);

  function startAudio() {
    if (audio) {
      if (audio.state === 'suspended') audio.resume();
      return;
    }
    const AudioContextType = window.AudioContext || window.webkitAudioContext;
    if (!AudioContextType) return;
    audio = new AudioContextType();
    oscillator = audio.createOscillator();
    oscillator.type = 'square';
    gain = audio.createGain();
    gain.gain.value = 0;
    oscillator.connect(gain).connect(audio.destination);
    oscillator.start();
  }

  function wantsKey(e) {
    if (e.key === 'Enter' && e.altKey) return true;
    if (e.ctrlKey && !e.altKey && e.code === 'KeyZ') return true;
    if (kProgramKeys.has(e.key)) return !e.ctrlKey && !e.altKey && !e.metaKey || e.key === 'Enter';
    return !e.ctrlKey && !e.altKey && !e.metaKey && [...e.key].length === 1;
  }

  window.addEventListener('keydown', function (e) {
    if (e.target && e.target.tagName === 'INPUT') return;
    startAudio();
    if (!wantsKey(e)) return;
    e.preventDefault();
    lastKeyAt = performance.now();
    const modifiers = (e.ctrlKey ? 1 : 0) | (e.altKey ? 2 : 0) | (e.metaKey ? 4 : 0);
    inputs.push({kind: 1, numbers: [modifiers, 0, 0, 0], text: e.key + '\n' + e.code});
    wakeHost();
  }, true);

  function pictureAt(e) {
    const box = canvas.getBoundingClientRect();
    if (box.width <= 0 || box.height <= 0) return null;
    const x = Math.floor((e.clientX - box.left) * canvas.width / box.width);
    const y = Math.floor((e.clientY - box.top) * canvas.height / box.height);
    if (x < 0 || y < 0 || x >= canvas.width || y >= canvas.height) return null;
    return {x, y};
  }
  function queuePointer(action, x, y, notches) {
    inputs.push({kind: 2, numbers: [action, x, y, notches], text: ''});
    wakeHost();
  }
  canvas.addEventListener('mousemove', function (e) {
    const at = pictureAt(e);
    if (at) queuePointer(kPointerMove, at.x, at.y, 0);
  });
  canvas.addEventListener('mouseleave', function () { queuePointer(kPointerMove, -1, -1, 0); });
  canvas.addEventListener('mousedown', function (e) {
    startAudio();
    canvas.focus();
    const at = pictureAt(e);
    if (!at) return;
    if (e.button === 0) queuePointer(kPointerClick, at.x, at.y, 0);
    if (e.button === 2) queuePointer(kPointerRightClick, at.x, at.y, 0);
    e.preventDefault();
  });
  canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
  canvas.addEventListener('wheel', function (e) {
    e.preventDefault();
    const at = pictureAt(e);
    if (!at || e.deltaY === 0) return;
    const notches = Math.max(1, Math.round(Math.abs(e.deltaY) / 100));
    queuePointer(kPointerWheel, at.x, at.y, e.deltaY < 0 ? notches : -notches);
  }, {passive: false});

  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') {
      hidden = true;
      wakeHost();
    }
  });

  // The files beside the picture: each one a download, as the program writes them.
  function refreshFiles() {
    const list = document.getElementById('files');
    let names = [];
    try {
      names = FS.readdir(kWorkDir).filter(function (name) {
        return name[0] !== '.' && FS.isFile(FS.stat(kWorkDir + '/' + name).mode);
      }).sort();
    } catch (e) {
      return;
    }
    const shown = Array.from(list.children).map(function (b) { return b.dataset.name; });
    if (shown.join('/') === names.join('/')) return;
    list.textContent = '';
    names.forEach(function (name) {
      const button = document.createElement('button');
      button.textContent = name;
      button.dataset.name = name;
      button.title = texts.download + name;
      button.addEventListener('click', function () { download(name); });
      list.appendChild(button);
    });
  }

  function download(name) {
    const bytes = FS.readFile(kWorkDir + '/' + name);
    const type = name.endsWith('.png') ? 'image/png' : 'application/octet-stream';
    const url = URL.createObjectURL(new Blob([bytes], {type}));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function () { URL.revokeObjectURL(url); }, 10000);
  }

  document.getElementById('upload').addEventListener('change', function (e) {
    const files = Array.from(e.target.files);
    e.target.value = '';
    files.forEach(function (file) {
      file.arrayBuffer().then(function (buffer) {
        uploads.push({name: file.name, bytes: new Uint8Array(buffer)});
        inputs.push({kind: 3, numbers: [0, 0, 0, 0], text: ''});
        wakeHost();
      });
    });
  });

  function status(text) { document.getElementById('status').textContent = text; }

  function sync(populate) {
    syncing = syncing.then(function () {
      return new Promise(function (resolve) {
        FS.syncfs(populate, function (error) {
          if (error && filesKept) {
            filesKept = false;
            page.filesKept = false;
            status(texts.notKept);
          }
          resolve();
        });
      });
    });
    return syncing;
  }

  // Before the program starts: the working directory from the browser's storage.
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdirTree(kWorkDir);
    try {
      FS.mount(IDBFS, {}, kWorkDir);
    } catch (e) {
      filesKept = false;
    }
    addRunDependency('vorelin-files');
    sync(true).then(function () {
      FS.chdir(kWorkDir);
      removeRunDependency('vorelin-files');
    });
  });

  Object.assign(page, {
    show: function (rgba, width, height) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        picture = null;
        layOut();
      }
      if (!picture) picture = context.createImageData(width, height);
      picture.data.set(rgba);
      context.putImageData(picture, 0, 0);
      if (page.firstPictureMs === null) {
        page.firstPictureMs = performance.now();
        refreshFiles();
      }
    },
    showTextMode: function () {
      context.fillStyle = '#000';
      context.fillRect(0, 0, canvas.width, canvas.height);
      status(texts.ended);
    },
    takeInput: function (numbers, text, capacity) {
      const input = inputs.shift();
      if (!input) return 0;
      for (let i = 0; i < 4; ++i) HEAP32[(numbers >> 2) + 1 + i] = input.numbers[i];
      HEAP32[numbers >> 2] = input.kind;
      stringToUTF8(input.text, text, capacity);
      return input.kind;
    },
    uploadSize: function () { return uploads.length ? uploads[0].bytes.length : 0; },
    takeUpload: function (name, nameCapacity, bytes, capacity) {
      const upload = uploads.shift();
      if (!upload) return 0;
      stringToUTF8(upload.name, name, nameCapacity);
      const count = Math.min(capacity, upload.bytes.length);
      HEAPU8.set(upload.bytes.subarray(0, count), bytes);
      return count;
    },
    uploadDone: function (message) {
      status(message);
      refreshFiles();
    },
    waitForInput: function (milliseconds) {
      if (inputs.length || hidden) return Promise.resolve();
      return new Promise(function (resolve) {
        const timer = setTimeout(function () { wake = null; resolve(); }, milliseconds);
        wake = function () { clearTimeout(timer); resolve(); };
      });
    },
    // A message to ourselves comes back at once, without the delay of a timer.
    yieldToBrowser: function () {
      return new Promise(function (resolve) {
        const channel = new MessageChannel();
        channel.port1.onmessage = function () { channel.port1.close(); resolve(); };
        channel.port2.postMessage(0);
      });
    },
    keepFiles: function () {
      return sync(false).then(function () {
        lastKeptAt = performance.now();
        refreshFiles();
      });
    },
    // For scripted use: the browser's storage has the files as they were after the last key.
    keptSinceLastKey: function () { return lastKeptAt > lastKeyAt; },
    takeHidden: function () {
      const was = hidden;
      hidden = false;
      return was;
    },
    tone: function (hertz) {
      if (!audio || !gain) return;
      const now = audio.currentTime;
      if (hertz > 0) {
        oscillator.frequency.setValueAtTime(hertz, now);
        gain.gain.setTargetAtTime(0.06, now, 0.002);
      } else {
        gain.gain.setTargetAtTime(0, now, 0.002);
      }
    },
    toggleFullscreen: function () {
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else if (canvas.requestFullscreen) {
        canvas.requestFullscreen();
      }
    },
    setWaiting: function (flag) {
      waiting = flag;
      if (flag) status('');
    },
    // For scripted use: the program waits for a key and nothing is queued.
    idle: function () { return waiting && inputs.length === 0 && uploads.length === 0; },
    writePaperPng: function (ink, width, height, path) {
      const sheet = new ImageData(width, height);
      const data = sheet.data;
      for (let i = 0, n = width * height; i < n; ++i) {
        const value = HEAPU8[ink + i] ? 0 : 255;
        data[4 * i] = data[4 * i + 1] = data[4 * i + 2] = value;
        data[4 * i + 3] = 255;
      }
      const paper = new OffscreenCanvas(width, height);
      paper.getContext('2d').putImageData(sheet, 0, 0);
      return paper.convertToBlob({type: 'image/png'}).then(function (blob) {
        return blob.arrayBuffer();
      }).then(function (buffer) {
        FS.writeFile(path, new Uint8Array(buffer));
        refreshFiles();
        return 1;
      }).catch(function () { return 0; });
    },
    files: function () { return FS; },
    download: download,
  });
  layOut();
  return page;
})();
window.VorelinPage = VorelinPage;
