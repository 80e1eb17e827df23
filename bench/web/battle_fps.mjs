// The browser benchmark: frames per second and milliseconds per frame of the busiest level's battle
// (Level9 at 89 s of the bot's play, the render benchmark's busiest frame) in headless chromium at 1080x1920 device
// pixels, once unthrottled and once with the DevTools CPU throttling at 4x (a mid-range phone).
// It measures and prints; it asserts nothing. Usage: node battle_fps.mjs PAGE_DIR [SECONDS] [WxH]
// A smaller screen (540x960) shows how much of a frame is the browser rasterising the canvas.
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import * as game from '../../tests/web/browser.mjs';

const [pageDir, secondsText, sizeText] = process.argv.slice(2);
const size = /^(\d+)x(\d+)$/.exec(sizeText || '1080x1920');
const seconds = Number(secondsText || 10);
if (!pageDir || !size || !(seconds > 0)) {
  console.error('usage: node battle_fps.mjs PAGE_DIR [SECONDS] [WxH]');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const SCREEN = {width: Number(size[1]), height: Number(size[2]), deviceScaleFactor: 1, isMobile: true, hasTouch: true};
const LEVEL = 'Level9';
const BATTLE_SECONDS = 89;

// Counts the browser's animation frames for a while and asks the game how long its part of them took.
async function measure(page) {
  await page.evaluate(() => window.pathguard.frameTimes());
  const frames = await page.evaluate((ms) => new Promise((done) => {
    let count = 0;
    const start = performance.now();
    const tick = (now) => {
      count += 1;
      if (now - start < ms) {
        requestAnimationFrame(tick);
      } else {
        done({count, elapsed: now - start});
      }
    };
    requestAnimationFrame(tick);
  }), seconds * 1000);
  const times = await page.evaluate(() => window.pathguard.frameTimes());
  return {
    fps: (frames.count * 1000) / frames.elapsed,
    msPerFrame: times.ms / Math.max(1, times.frames),
    worstMs: times.worstMs,
  };
}

const server = await game.serve(resolve(pageDir), join(here, '../../web/serve.py'));
const {browser, close} = await game.launch();
try {
  const {page} = await game.openGame(browser, server.url, SCREEN);
  const cdp = await page.createCDPSession();
  const pixels = await page.evaluate(() => [canvas.width, canvas.height]);
  console.log(`canvas ${pixels[0]}x${pixels[1]} device pixels, ${LEVEL} at ${BATTLE_SECONDS} s, ${seconds} s each`);
  for (const rate of [1, 4]) {
    // The same moment of the same battle for each run.
    const line = await page.evaluate((level, at) => window.pathguard.autoplay(level, 'builder', true, at),
                                     LEVEL, BATTLE_SECONDS);
    const state = JSON.parse(line);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate});
    await game.frames(page, 30);
    const result = await measure(page);
    await cdp.send('Emulation.setCPUThrottlingRate', {rate: 1});
    const objects = (await game.drive(page, {cmd: 'find', name: 'EnemyHolder'})).objects[0];
    console.log(`CPU ${rate}x: ${result.fps.toFixed(1)} fps, ${result.msPerFrame.toFixed(2)} ms a frame in the game ` +
                `(worst ${result.worstMs.toFixed(1)} ms); battle ${state.result} at wave ${state.waves}, ` +
                `${objects ? objects.children : 0} enemies`);
  }
} finally {
  await close();
  server.stop();
}
