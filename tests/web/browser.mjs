// What the browser tests and the browser benchmark share: the page served on 127.0.0.1, Debian's
// chromium driven headless through puppeteer-core, the game's driver and a picture check.
import {spawn, execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join} from 'node:path';
import puppeteer from 'puppeteer-core';

export const REFERENCE = {width: 1080, height: 1920};

// The browser: PATHGUARD_CHROMIUM, else chromium from PATH.
export function chromiumPath() {
  if (process.env.PATHGUARD_CHROMIUM) {
    return process.env.PATHGUARD_CHROMIUM;
  }
  for (const name of ['chromium', 'chromium-browser']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], {encoding: 'utf8'}).trim();
    } catch (e) {
      // try the next name
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium or set PATHGUARD_CHROMIUM)');
}

// Serves the folder on a free port of 127.0.0.1; resolves to {url, stop}.
export function serve(folder, serveScript) {
  return new Promise((resolve, reject) => {
    const server = spawn('python3', [serveScript, folder, '0'], {stdio: ['ignore', 'pipe', 'inherit']});
    let output = '';
    server.stdout.on('data', (chunk) => {
      output += chunk;
      const match = /http:\/\/127\.0\.0\.1:\d+\//.exec(output);
      if (match) {
        resolve({url: match[0], stop: () => server.kill()});
      }
    });
    server.on('exit', (code) => reject(new Error(`the page server ended (${code}): ${output}`)));
  });
}

export async function launch(extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), 'pathguard-chromium-'));
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    // Nothing but the page may reach the network.
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--disable-default-apps', '--no-first-run', '--no-default-browser-check', '--metrics-recording-only',
  ];
  args.push(...extraArgs);
  // Chromium's sandbox refuses to run as root.
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
  }
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(), headless: true, args, userDataDir: profile,
    protocolTimeout: 600000,
  });
  const close = async () => {
    await browser.close();
    rmSync(profile, {recursive: true, force: true});
  };
  return {browser, close};
}

// A page of the game with its uncaught errors collected (the game's log goes to the console).
export async function openGame(browser, url, viewport) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(error.message));
  await page.setViewport(viewport);
  await page.goto(url, {waitUntil: 'load'});
  await waitForGame(page);
  return {page, errors};
}

export async function waitForGame(page) {
  await page.waitForFunction(() => window.pathguard !== undefined, {timeout: 120000});
  await page.evaluate(() => window.pathguard.ready);
}

// One driver command (an object) in, its answer (an object) out; a refused command throws.
export async function drive(page, command) {
  const line = await page.evaluate((text) => window.pathguard.drive(text), JSON.stringify(command));
  const answer = JSON.parse(line);
  if (!answer.ok) {
    throw new Error(`${JSON.stringify(command)} -> ${line}`);
  }
  return answer;
}

// Lets the browser run a few animation frames of the game.
export function frames(page, count) {
  return page.evaluate((n) => new Promise((resolve) => {
    const next = (left) => (left === 0 ? resolve() : requestAnimationFrame(() => next(left - 1)));
    next(n);
  }), count);
}

// A real touch on the canvas at a point of the reference screen (or of the world, or on a button),
// found by the game itself.
export async function touch(page, query) {
  const located = JSON.parse(await page.evaluate((text) => window.pathguard.locate(text), JSON.stringify(query)));
  if (!located.ok) {
    throw new Error(`cannot locate ${JSON.stringify(query)}: ${located.error}`);
  }
  const box = await page.evaluate(() => {
    const rect = document.getElementById('canvas').getBoundingClientRect();
    return {left: rect.left, top: rect.top, width: rect.width, height: rect.height};
  });
  const [x, y] = located.screen;
  await page.touchscreen.tap(box.left + (x * box.width) / REFERENCE.width,
                             box.top + (y * box.height) / REFERENCE.height);
  await frames(page, 4);
}

// Waits until the game shows the named scene.
export async function waitForScene(page, name) {
  for (let i = 0; i < 300; ++i) {
    const scene = await drive(page, {cmd: 'scene'});
    if (scene.name === name) {
      return scene;
    }
    await frames(page, 2);
  }
  throw new Error(`the scene ${name} never came`);
}

// Decodes a PNG screenshot inside the browser and measures it: how many distinct colours (in steps of
// 16), the share of the most common one, and the share of pixels near each wanted colour.
export async function pictureFacts(browser, png, wanted) {
  const page = await browser.newPage();
  try {
    return await page.evaluate(async (base64, colours) => {
      const image = new Image();
      image.src = 'data:image/png;base64,' + base64;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      const data = context.getImageData(0, 0, image.width, image.height).data;
      const counts = new Map();
      const near = colours.map(() => 0);
      const pixels = data.length / 4;
      for (let i = 0; i < data.length; i += 4) {
        const key = ((data[i] >> 4) << 8) | ((data[i + 1] >> 4) << 4) | (data[i + 2] >> 4);
        counts.set(key, (counts.get(key) || 0) + 1);
        colours.forEach(([r, g, b], n) => {
          if (Math.abs(data[i] - r) <= 24 && Math.abs(data[i + 1] - g) <= 24 && Math.abs(data[i + 2] - b) <= 24) {
            near[n] += 1;
          }
        });
      }
      return {
        width: image.width,
        height: image.height,
        distinct: counts.size,
        commonest: Math.max(...counts.values()) / pixels,
        near: near.map((n) => n / pixels),
      };
    }, png, wanted);
  } finally {
    await page.close();
  }
}
