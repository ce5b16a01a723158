// Opens the page in headless Chromium (DevTools over a pipe, no other package), prints its console, and
// at the end the wasm heap's size, a screenshot and, when asked, the result of a small touch play.
//   node scripts/web_probe.mjs URL [--size 1280x720] [--dpr 1] [--seconds 8] [--shot FILE] [--touch]
//                                  [--fingers 2] [--eval EXPRESSION] [--profile DIR]
// --touch pushes the stick (lower left) up with one finger while a second drags the free screen;
// --fingers 1 only the stick; --fingers 3 holds three fingers still for 1.5 s (the overlay's toggle).
// --profile keeps the browser's profile (IndexedDB) between runs, to see settings kept across reloads.
import { spawn } from 'node:child_process';
import { mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 ? args[i + 1] : fallback;
};
const url = args[0];
const [width, height] = option('--size', '1280x720').split('x').map(Number);
const dpr = Number(option('--dpr', '1'));
const seconds = Number(option('--seconds', '8'));
const shot = option('--shot', null);
const profile = option('--profile', null) ?? mkdtempSync(join(tmpdir(), 'triform-probe-'));

const browser = spawn('chromium', ['--headless=new', '--use-gl=swiftshader', '--enable-unsafe-swiftshader',
  '--no-sandbox', '--remote-debugging-pipe', `--user-data-dir=${profile}`, '--autoplay-policy=document-user-activation-required'],
{ stdio: ['ignore', 'ignore', 'ignore', 'pipe', 'pipe'] });
const toBrowser = browser.stdio[3], fromBrowser = browser.stdio[4];

let nextId = 1, buffer = '';
const waiting = new Map();
const listeners = [];
fromBrowser.on('data', (chunk) => {
  buffer += chunk.toString();
  let end;
  while ((end = buffer.indexOf('\0')) >= 0) {
    const message = JSON.parse(buffer.slice(0, end));
    buffer = buffer.slice(end + 1);
    if (message.id && waiting.has(message.id)) {
      waiting.get(message.id)(message);
      waiting.delete(message.id);
    } else {
      for (const l of listeners) l(message);
    }
  }
});
const send = (method, params = {}, sessionId) => new Promise((resolve, reject) => {
  const id = nextId++;
  waiting.set(id, (m) => (m.error ? reject(new Error(`${method}: ${m.error.message}`)) : resolve(m.result)));
  toBrowser.write(JSON.stringify({ id, method, params, sessionId }) + '\0');
});
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const started = Date.now();
listeners.push((m) => {
  if (m.method === 'Runtime.consoleAPICalled')
    console.log(`[${((Date.now() - started) / 1000).toFixed(1)}s] ${m.params.args.map((a) => a.value ?? a.description).join(' ')}`);
  if (m.method === 'Runtime.exceptionThrown') console.log('exception:', m.params.exceptionDetails.exception?.description);
});

try {
  const { targetId } = await send('Target.createTarget', { url: 'about:blank' });
  const { sessionId } = await send('Target.attachToTarget', { targetId, flatten: true });
  const page = (method, params) => send(method, params, sessionId);
  await page('Runtime.enable');
  await page('Page.enable');
  await page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: dpr, mobile: args.includes('--touch') });
  if (args.includes('--touch')) await page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page('Page.navigate', { url });
  if (args.includes('--touch')) {
    await sleep(seconds * 500);
    const stick = { x: width * 0.12, y: height * 0.8, id: 1 }, look = { x: width * 0.6, y: height * 0.4, id: 2 };
    const touch = (type, points) => page('Input.dispatchTouchEvent', { type, touchPoints: points });
    const fingers = option('--fingers', '2');
    const both = fingers !== '1';
    if (fingers === '3') {
      await touch('touchStart', [look, { ...look, id: 3, y: look.y + 100 }, { ...look, id: 4, y: look.y + 200 }]);
      await sleep(1500);
      await touch('touchEnd', []);
      await sleep(seconds * 500);
    }
    await touch('touchStart', [stick]);
    if (both) await touch('touchStart', [stick, look]);
    for (let i = 1; i <= 20; ++i) {
      const moved = [{ ...stick, y: stick.y - i * 4 }];
      if (both) moved.push({ ...look, x: look.x + i * 10 });
      await touch('touchMove', moved);
      await sleep(50);
    }
    await touch('touchEnd', []);
    console.log('probe: touch play done');
    await sleep(seconds * 500);
  } else {
    await sleep(seconds * 1000);
  }
  const evaluate = async (expression) => (await page('Runtime.evaluate', { expression, returnByValue: true })).result.value;
  console.log(`probe: wasm heap ${await evaluate('typeof HEAP8 === "object" ? HEAP8.length : -1')} bytes`);
  const extra = option('--eval', null);
  if (extra) console.log(`probe: ${extra} = ${JSON.stringify(await evaluate(extra))}`);
  if (shot) {
    const { data } = await page('Page.captureScreenshot', { format: 'png' });
    writeFileSync(shot, Buffer.from(data, 'base64'));
    console.log(`probe: screenshot ${shot}`);
  }
} catch (e) {
  console.log('probe failed:', e.message);
  process.exitCode = 1;
} finally {
  browser.kill();
}
