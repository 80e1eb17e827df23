// Plays the browser build on a phone-sized headless chromium by touch, from the main menu through the
// level selection (and the tutorial, which the first choice of level 1 opens) into Level1, builds a
// defender there, wins the level and checks after a reload that the progress was kept, and that the
// page starts again with the network gone. Then the same bot game in the page and in the native game
// must give the same figures.
// Usage: node phone_test.mjs PAGE_DIR NATIVE_GAME [SCREENSHOT_DIR]
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import {mkdtempSync, rmSync, writeFileSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {dirname, join, resolve} from 'node:path';
import {fileURLToPath} from 'node:url';
import * as game from './browser.mjs';

const [pageDir, nativeGame, shotDir] = process.argv.slice(2);
if (!pageDir || !nativeGame) {
  console.error('usage: node phone_test.mjs PAGE_DIR NATIVE_GAME [SCREENSHOT_DIR]');
  process.exit(2);
}
const here = dirname(fileURLToPath(import.meta.url));
const PHONE = {width: 412, height: 915, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true};
// Colours of the game's palette that each screen must show, with the least share of the picture.
const SKY = [112, 186, 240];
const GRASS = [130, 200, 85];
const ROAD = [223, 181, 122];
const BUTTON_GREEN = [100, 190, 70];
const BUTTON_BLUE = [70, 150, 230];
const PARCHMENT = [234, 211, 161];
const SCREENS = {
  'main-menu': {colours: [SKY, GRASS, BUTTON_GREEN], least: 0.005},
  'level-selection': {colours: [SKY, PARCHMENT, BUTTON_BLUE], least: 0.005},
  'battle': {colours: [GRASS, ROAD], least: 0.05},
};

// A screenshot that shows a real picture of the game (many colours, none covering almost everything,
// the screen's palette colours present), at the phone's full device resolution.
async function checkScreen(browser, page, name) {
  const png = await page.screenshot({encoding: 'base64'});
  if (shotDir) {
    writeFileSync(join(shotDir, `${name}.png`), Buffer.from(png, 'base64'));
  }
  const {colours, least} = SCREENS[name];
  const facts = await game.pictureFacts(browser, png, colours);
  assert.equal(facts.width, Math.round(PHONE.width * PHONE.deviceScaleFactor), `${name}: width in device pixels`);
  assert.ok(facts.distinct > 200, `${name}: only ${facts.distinct} colours, the picture looks blank`);
  assert.ok(facts.commonest < 0.6, `${name}: one colour covers ${(facts.commonest * 100).toFixed(0)}%`);
  facts.near.forEach((share, n) => {
    assert.ok(share >= least, `${name}: the colour ${colours[n]} covers only ${(share * 100).toFixed(2)}%`);
  });
}

function audioState(page) {
  return page.evaluate(() => (Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'));
}

async function inspect(page, kind) {
  return (await game.drive(page, {cmd: 'inspect', kind})).components;
}

async function coins(page) {
  return Number((await inspect(page, 'UIEnvironment'))[0].fields.coinText.text);
}

function autoplay(page, level, inPage) {
  return page.evaluate((name, mine) => JSON.parse(window.pathguard.autoplay(name, 'builder', mine)), level, inPage);
}

// The figures that must not depend on where the game runs.
function figures(line) {
  const {wallMs, ...rest} = line;
  return rest;
}

const server = await game.serve(resolve(pageDir), join(here, '../../web/serve.py'));
const {browser, close} = await game.launch();
let failed = false;
let page;
try {
  // The first visit: nothing stored yet.
  const opened = await game.openGame(browser, server.url, PHONE);
  page = opened.page;
  const errors = opened.errors;
  assert.equal((await game.drive(page, {cmd: 'scene'})).name, 'MainMenu');
  assert.deepEqual(await game.drive(page, {cmd: 'prefs'}), {ok: true, ints: {}, strings: {}});
  // The canvas's own pixels are the screen's: sharp, not scaled by the browser.
  const box = await page.evaluate(() => {
    const shown = canvas.getBoundingClientRect();
    return {pixels: [canvas.width, canvas.height], shown: [shown.width, shown.height]};
  });
  box.shown.forEach((size, n) => {
    assert.ok(Math.abs(size * PHONE.deviceScaleFactor - box.pixels[n]) <= 1, `canvas ${JSON.stringify(box)}`);
  });
  assert.ok(Math.abs(box.shown[0] / box.shown[1] - 9 / 16) < 0.01, `not 9:16: ${JSON.stringify(box)}`);
  assert.equal(box.shown[0], PHONE.width, 'the canvas does not fill the phone\'s width');
  await checkScreen(browser, page, 'main-menu');
  // Headless chromium lets any page play sound; a phone's browser holds it until the first touch, as
  // this suspension does.
  assert.notEqual(await audioState(page), 'none', 'the game opened no audio');
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await audioState(page), 'suspended');

  await game.touch(page, {text: 'LEVEL SELECT'});
  await game.waitForScene(page, 'LevelSelection');
  assert.equal(await audioState(page), 'running', 'the first touch did not switch the sound on');
  await game.frames(page, 10);
  await checkScreen(browser, page, 'level-selection');

  // The first choice of level 1 opens the tutorial; the bot finishes it, as a player would.
  await game.touch(page, {object: 'Canvas/Panel/LevelButton1'});
  await game.waitForScene(page, 'HelpLevel');
  const tutorial = await autoplay(page, 'HelpLevel', true);
  assert.equal(tutorial.result, 'win', JSON.stringify(tutorial));
  await game.waitForScene(page, 'LevelSelection');
  // A won level is followed by a full-screen advertisement, closed by its own button.
  await game.frames(page, 10);
  assert.equal((await game.drive(page, {cmd: 'ads'})).interstitialShown, true, 'no advertisement after the win');
  await game.touch(page, {advertisement: 'close'});
  assert.equal((await game.drive(page, {cmd: 'ads'})).interstitialShown, false, 'the advertisement stayed');

  await game.touch(page, {object: 'Canvas/Panel/LevelButton1'});
  await game.waitForScene(page, 'Level1');
  await game.frames(page, 20);
  await checkScreen(browser, page, 'battle');

  // A defender built by touch: open ground beside the road, then the fire defender's buy button.
  const before = await coins(page);
  await game.touch(page, {world: [8.5, 18]});
  const placement = (await inspect(page, 'UIManager'))[0].fields;
  assert.equal(placement.mainBackGround.active, true, 'the build menu did not open');
  assert.deepEqual(placement.clickedCanvasPos, [8, 18]);
  await game.touch(page, {call: 'UIManager.InstantiateFireDefender'});
  const defenders = await inspect(page, 'Defender');
  assert.equal(defenders.length, 1, 'no defender was built');
  assert.equal(defenders[0].object, 'FireDefender');
  assert.deepEqual(defenders[0].position.slice(0, 2), [8, 18]);
  assert.equal(await coins(page), before - defenders[0].fields.defenderCost);
  await game.frames(page, 10);
  await checkScreen(browser, page, 'battle');
  const texts = (await game.drive(page, {cmd: 'texts'})).texts.map((entry) => entry.text);
  assert.ok(texts.some((text) => /^Wave /.test(text)), `no wave label among ${JSON.stringify(texts)}`);

  // The settings panel's sound switch silences every source of the level, as on the desktop.
  await game.touch(page, {call: 'UIEnvironment.ShowSettingsMenu'});
  await game.touch(page, {call: 'UIEnvironment.SetSoundState'});
  await game.frames(page, 4);
  const sources = (await game.drive(page, {cmd: 'audio'})).sources;
  assert.ok(sources.length > 0, 'the level has no sound sources');
  const loud = sources.filter((source) => !source.mute);
  assert.deepEqual(loud, [], 'sources still sound after the sound was switched off');

  // Winning the level raises the frontier; it must survive a reload.
  const won = await autoplay(page, 'Level1', true);
  assert.equal(won.result, 'win', JSON.stringify(won));
  const stored = await game.drive(page, {cmd: 'prefs'});
  assert.equal(stored.ints.LevelReached, 2, JSON.stringify(stored));
  await page.evaluate(() => window.pathguard.stored());
  assert.deepEqual(errors, [], 'errors in the page');

  await page.reload({waitUntil: 'load'});
  await game.waitForGame(page);
  const kept = await game.drive(page, {cmd: 'prefs'});
  assert.deepEqual(kept.ints, stored.ints, 'the stored numbers changed across a reload');
  assert.deepEqual(kept.strings, stored.strings, 'the stored texts changed across a reload');
  await game.touch(page, {text: 'LEVEL SELECT'});
  await game.waitForScene(page, 'LevelSelection');
  const buttons = await inspect(page, 'Button');
  const second = buttons.find((entry) => entry.object === 'Canvas/Panel/LevelButton2');
  assert.ok(second, 'no button of level 2');
  assert.equal(second.fields.interactable, true, 'level 2 is still locked after the reload');

  // After the first visit the game starts with no network at all, from the service worker's copy.
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.setOfflineMode(true);
  try {
    await page.reload({waitUntil: 'load'});
    await game.waitForGame(page);
    assert.equal((await game.drive(page, {cmd: 'scene'})).name, 'MainMenu', 'the offline copy did not start');
    assert.deepEqual((await game.drive(page, {cmd: 'prefs'})).ints, stored.ints, 'offline, the progress is gone');
  } finally {
    await page.setOfflineMode(false);
  }

  // The same bot game, in the page and natively.
  const inBrowser = await autoplay(page, 'Level1', false);
  const data = mkdtempSync(join(tmpdir(), 'pathguard-native-'));
  let native;
  try {
    native = JSON.parse(execFileSync(nativeGame, ['--autoplay', 'Level1', '--data-dir', data], {encoding: 'utf8'}));
  } finally {
    rmSync(data, {recursive: true, force: true});
  }
  console.log(`browser: ${JSON.stringify(inBrowser)}\nnative:  ${JSON.stringify(native)}`);
  assert.deepEqual(figures(inBrowser), figures(native), 'the bot game differs between the page and the native game (is build/web up to date? scripts/web)');
  assert.deepEqual(errors, [], 'errors in the page');
  console.log('phone play in the browser: passed');
} catch (error) {
  failed = true;
  if (shotDir && page) {
    await page.screenshot({path: join(shotDir, 'failure.png')}).catch(() => {});
  }
  console.error(error.stack || error);
} finally {
  await close();
  server.stop();
}
process.exit(failed ? 1 : 0);
