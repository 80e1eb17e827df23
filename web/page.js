// Starts Pathguard in the page: letter-boxes the canvas to 9:16 at the device's pixel ratio, shows the
// download's progress, keeps the stored preferences in the browser's lasting storage and offers the
// automation driver to scripts as pathguard.drive(line).
'use strict';

(function () {
  const DATA_DIR = '/pathguard-data';
  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const bar = document.getElementById('bar');
  const message = document.getElementById('message');

  function fail(text) {
    loading.hidden = true;
    canvas.hidden = true;
    message.textContent = text;
    message.hidden = false;
  }

  function hasWebGL() {
    try {
      const probe = document.createElement('canvas');
      return !!(window.WebGLRenderingContext && (probe.getContext('webgl') || probe.getContext('experimental-webgl')));
    } catch (e) {
      return false;
    }
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    fail('Pathguard needs WebAssembly, which this browser does not offer. Please open it in a current browser.');
    return;
  }
  if (!hasWebGL()) {
    fail('Pathguard needs WebGL, which this browser has switched off or does not offer. ' +
         'Please turn on hardware acceleration or open it in a current browser.');
    return;
  }

  // The largest 9:16 box that fits, in whole CSS pixels: the game takes the canvas's CSS size in whole
  // pixels and draws at that size times the pixel ratio, so the canvas's pixels are the screen's.
  function fit() {
    const width = Math.max(9, Math.floor(Math.min(window.innerWidth, (window.innerHeight * 9) / 16)));
    canvas.style.width = width + 'px';
    canvas.style.height = Math.floor((width * 16) / 9) + 'px';
  }
  fit();
  // Registered before the game's own listener, so the game sees the new size.
  window.addEventListener('resize', fit);
  if (window.visualViewport) {
    window.visualViewport.addEventListener('resize', fit);
  }

  // Copies of the data folder to the browser's storage, one at a time; requests that come meanwhile
  // are folded into one more copy.
  let syncing = false;
  let syncAgain = false;
  let waiting = [];
  function syncStorage() {
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) {
        console.error('Pathguard: cannot store the preferences in the browser: ' + error);
      }
      if (syncAgain) {
        syncAgain = false;
        syncStorage();
        return;
      }
      const done = waiting;
      waiting = [];
      done.forEach((resolve) => resolve());
    });
  }

  let started;
  const ready = new Promise((resolve) => { started = resolve; });

  // Browsers keep sound off until the player touches the page; the first touch switches it on.
  function unlockAudio() {
    const context = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state !== 'running') {
      context.resume();
    }
  }
  ['touchstart', 'touchend', 'pointerdown', 'pointerup', 'keydown'].forEach((name) => {
    document.addEventListener(name, unlockAudio, {capture: true, passive: true});
  });

  window.Module = {
    canvas: canvas,
    arguments: ['--data-dir', DATA_DIR],
    preRun: [function () {
      FS.mkdir(DATA_DIR);
      FS.mount(IDBFS, {}, DATA_DIR);
      addRunDependency('pathguard-data');
      FS.syncfs(true, (error) => {
        if (error) {
          console.error('Pathguard: cannot read the stored preferences: ' + error);
        }
        removeRunDependency('pathguard-data');
      });
    }],
    setStatus: function (text) {
      const progress = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (progress) {
        bar.style.width = (100 * Number(progress[1]) / Number(progress[2])).toFixed(1) + '%';
      }
    },
    print: (text) => console.log(text),
    printErr: (text) => console.error(text),
    onAbort: (what) => fail('Pathguard stopped unexpectedly (' + what + '). Reloading the page starts it again.'),
    pathguardSyncStorage: syncStorage,
    pathguardStarted: function () {
      loading.hidden = true;
      started();
    },
    pathguardEnded: function () {
      fail('Thanks for playing Pathguard.');
    },
  };

  window.pathguard = {
    // Resolves once the first scene is on screen.
    ready: ready,
    // One command line of the automation driver in, its answer line out.
    drive: (line) => Module.ccall('pathguard_drive', 'string', ['string'], [line]),
    // Plays a level with the bot and answers the line --autoplay prints: in a headless game of its
    // own, or with inPage in the page's game (its stored progress included), which stopAfterSeconds of
    // game time leaves in the middle of the battle.
    autoplay: (level, bot, inPage, stopAfterSeconds) =>
      Module.ccall('pathguard_autoplay', 'string', ['string', 'string', 'number', 'number'],
                   [level, bot || 'builder', inPage ? 1 : 0, stopAfterSeconds || 0]),
    // The time the browser's frames spent in the game since the previous call.
    frameTimes: () => JSON.parse(Module.ccall('pathguard_frame_times', 'string', [], [])),
    // Where a finger must go, in pixels of the 1080x1920 reference screen: the one button that the
    // driver's press would take ({text}, {call[, arg]}, {object}), a world point ({world: [x, y]}) or the
    // full-screen advertisement's close button ({advertisement: 'close'}).
    locate: (query) => Module.ccall('pathguard_locate', 'string', ['string'], [query]),
    // Resolves once every save so far is in the browser's storage.
    stored: () => (syncing ? new Promise((resolve) => waiting.push(resolve)) : Promise.resolve()),
  };

  // The tab may be closed while it is hidden: store what is in memory.
  function storeNow() {
    if (window.Module && Module._pathguard_save) {
      Module._pathguard_save();
    }
  }
  document.addEventListener('visibilitychange', () => {
    if (document.visibilityState === 'hidden') {
      storeNow();
    }
  });
  window.addEventListener('pagehide', storeNow);

  const script = document.createElement('script');
  script.src = 'pathguard.js';
  script.onerror = () => fail('Pathguard could not be downloaded. Please check the connection and reload.');
  document.body.appendChild(script);

  if ('serviceWorker' in navigator && window.isSecureContext) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((error) => console.warn('Pathguard offline copy: ' + error));
    });
  }
})();
