// The browser build in a real browser: Debian's chromium, headless on SwiftShader, driven over the
// DevTools protocol. It serves build/web/ on 127.0.0.1 (a port of its own), opens the menu and level 1
// by touch, wins level 1 by touch alone (several fingers at once, tests/web/touch_player.mjs), and finds
// the coins it paid kept after a reload. Prints one line per check and exits 1 when any failed;
// screenshots go to build/web-test/.
//   node tests/web/page_test.mjs [--only NAME]
import { chromium } from 'playwright-core';
import { fileURLToPath } from 'node:url';
import fs from 'node:fs';
import path from 'node:path';
import { serveFolder } from './serve.mjs';
import { distinctColours } from './colours.mjs';
import { Hand, playLevel1 } from './touch_player.mjs';

const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const page_dir = path.join(root, 'build/web');
const shots = path.join(root, 'build/web-test');
// The packed content keeps the source tree's paths (cmake/web.cmake), so the module finds it by default.
const demo = path.join(root, 'content/scripts/demo.txt');
// Where the page keeps its saves across reloads (IndexedDB).
const settings = '/save/settings.db';
// The menu's reference screen is 1280x720; a viewport of that size maps its pixels one to one.
const screen = { width: 1280, height: 720 };
// Level 1's button, from the top-left corner (tests/window_ui/script_pointer_test.cpp has it from the
// bottom-left: 190, 460).
const level1 = { x: 190, y: 260 };
// A blank or black canvas has one main colour, whatever text lies over it; the menu's sky, buttons,
// tiles and robots have many.
const minColours = 6;

const only = process.argv.includes('--only') ? process.argv[process.argv.indexOf('--only') + 1] : null;

function query(args) {
    return 'index.html' + (args.length ? '?' + args.map((a) => 'arg=' + encodeURIComponent(a)).join('&') : '');
}

// Console lines of one page, with a wait for a line that matches.
class Console {
    constructor(page) {
        this.lines = [];
        this.waiters = [];
        page.on('console', (m) => this.add(m.text()));
        page.on('pageerror', (e) => this.add('pageerror: ' + e.message));
    }
    add(text) {
        for (const line of text.split('\n')) {
            this.lines.push(line);
            // The program's own refusals and its exit ("triform: ...") end its run: nothing waited for
            // comes after. The page's note of its first frame is the one such line that does not.
            const refused = (line.startsWith('triform: ') && !line.startsWith('triform: first frame')) ||
                            line.startsWith('pageerror: ');
            this.waiters = this.waiters.filter((w) => {
                if (w.match(line)) w.resolve(line);
                else if (refused) w.reject(new Error(`${line}, waiting for ${w.what}`));
                else return true;
                return false;
            });
        }
    }
    find(match, from = 0) {
        return this.lines.slice(from).find((l) => match(l));
    }
    // Where the first line matching `what` from line `from` on lies, else -1.
    indexOf(what, from = 0) {
        const at = this.lines.slice(from).findIndex((l) => l.includes(what));
        return at < 0 ? -1 : from + at;
    }
    // A line matching `what` from line `from` on, seen already or to come.
    wait(what, seconds, from = 0) {
        const match = typeof what === 'string' ? (l) => l.includes(what) : (l) => what.test(l);
        const seen = this.find(match, from);
        if (seen) return Promise.resolve(seen);
        return new Promise((resolve, reject) => {
            const timer = setTimeout(() => {
                reject(new Error(`no console line ${what} within ${seconds} s; last lines:\n  ` +
                                 this.lines.slice(-8).join('\n  ')));
            }, seconds * 1000);
            this.waiters.push({ what, match, resolve: (l) => (clearTimeout(timer), resolve(l)),
                                reject: (e) => (clearTimeout(timer), reject(e)) });
        });
    }
}

// A finger on the page: touch events through the DevTools protocol, as a phone's screen sends them.
class Finger {
    constructor(cdp) {
        this.cdp = cdp;
    }
    async send(type, points) {
        await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    }
    // Held long enough for the game to see the press on a frame of its own.
    async tap({ x, y }, holdMs = 200) {
        await this.send('touchStart', [{ x, y, id: 1 }]);
        await new Promise((r) => setTimeout(r, holdMs));
        await this.send('touchEnd', []);
    }
}

// A page of the check, closed by done(), which fails on any error the page did not catch: a program
// that ends must leave the page quietly.
async function openPage(context, url) {
    const page = await context.newPage();
    const log = new Console(page);
    const cdp = await context.newCDPSession(page);
    await page.goto(url);
    const done = async () => {
        await page.close();
        const errors = log.lines.filter((l) => l.startsWith('pageerror: '));
        if (errors.length) throw new Error('the page raised ' + errors.join('; '));
    };
    return { page, log, done, finger: new Finger(cdp), hand: new Hand(cdp) };
}

// The canvas as the compositor shows it, saved under build/web-test/, and its distinct colours.
async function shoot(context, page, name) {
    const png = await page.locator('#canvas').screenshot();
    fs.mkdirSync(shots, { recursive: true });
    fs.writeFileSync(path.join(shots, name + '.png'), png);
    return { png, colours: await distinctColours(context, png) };
}

function expectColours(shot, name) {
    if (shot.colours < minColours)
        throw new Error(`${name}: ${shot.colours} distinct colours (at least ${minColours} expected): ` +
                        `build/web-test/${name}.png`);
}

// The game's own "fail" line: the time or the health ran out.
const failLine = /(^|\] )fail$/;

// The coins the menu shows, read by the play-through's first probe (the run ends before its level
// loads) in a page with the saves of the others.
async function menuCoins(context, base) {
    const { log, done } = await openPage(context, base + query(['--script', demo, '--seconds', '3.6',
                                                                '--settings', settings]));
    const line = await log.wait('probe text "Canvas/Menu Panel/Coins" = ', 120);
    await done();
    const coins = Number(line.slice(line.indexOf(' = ') + 3));
    if (!Number.isInteger(coins)) throw new Error(`no coin count in "${line}"`);
    return coins;
}

// Each check opens its own page; the save check reloads the page after the win, in the same browser
// context, as a player does.
const checks = [
    {
        name: 'menu-draws',
        async run({ context, base }) {
            const { page, log, done } = await openPage(context, base + query([]));
            // The menu shows once its loading cover has gone (3 s of game time).
            await log.wait('i am here', 60);
            await page.waitForTimeout(500);
            expectColours(await shoot(context, page, 'menu'), 'menu');
            await done();
        },
    },
    {
        name: 'touch-opens-level-1',
        async run({ context, base }) {
            const { page, log, done, finger } = await openPage(context, base + query([]));
            await log.wait('i am here', 60);
            const menu = await shoot(context, page, 'menu-before-touch');
            await finger.tap(level1);
            // The level's scene logs its name when it starts.
            await log.wait('error: GamePlay', 60);
            await page.waitForTimeout(1500);
            const level = await shoot(context, page, 'level-1');
            expectColours(level, 'level-1');
            if (Buffer.compare(menu.png, level.png) === 0) throw new Error('level 1 looks like the menu');
            await done();
        },
    },
    {
        name: 'level-1-won',
        provides: 'coins',
        async run({ context, base, state }) {
            const coinsBefore = await menuCoins(context, base);
            const { page, log, done, finger, hand } = await openPage(context,
                                                                     base + query(['--settings', settings]));
            await log.wait('i am here', 60);
            await finger.tap(level1);
            await log.wait('error: GamePlay', 60);
            const level = log.indexOf('error: GamePlay');
            // The level's loading cover blocks every touch for its first 2 s.
            await page.waitForTimeout(2600);
            // The level ends on its complete panel's Menu button (back to the menu) or on a loss.
            const lostLine = () => log.find((l) => failLine.test(l), level);
            const over = () => log.indexOf('error: mainmenu', level) >= 0 || lostLine() !== undefined;
            let fight = null;
            await playLevel1(hand, {
                over,
                seconds: 120,
                onSecond: async (s) => {
                    if (s === 2) fight = await shoot(context, page, 'level-1-fight');
                },
            });
            const lost = lostLine();
            if (lost) throw new Error(`level 1 was lost: "${lost}"`);
            if (log.indexOf('error: mainmenu', level) < 0)
                throw new Error('level 1 did not end within 120 s of touch play; last lines:\n  ' +
                                log.lines.slice(-8).join('\n  '));
            if (!fight) throw new Error('the level ended before its mid-fight screenshot');
            expectColours(fight, 'level-1-fight');
            // Back on the menu, whose cover lifts as at the start.
            await log.wait('i am here', 60, log.indexOf('error: mainmenu', level));
            expectColours(await shoot(context, page, 'menu-after-win'), 'menu-after-win');
            // The win's coins are in the settings file; the page copies it to IndexedDB after the frame.
            await page.waitForTimeout(3000);
            await done();
            state.coins = coinsBefore;
        },
    },
    {
        name: 'coins-kept-after-reload',
        // The coins the menu showed before the won level.
        needs: 'coins',
        async run({ context, base, state }) {
            const coins = await menuCoins(context, base);
            if (!(coins > state.coins))
                throw new Error(`the menu shows ${coins} coins after the win, ${state.coins} before it`);
        },
    },
];

async function main() {
    if (!fs.existsSync(path.join(page_dir, 'index.html'))) {
        console.error('no page: run scripts/web.sh first');
        process.exit(2);
    }
    const server = await serveFolder(page_dir);
    const base = `http://127.0.0.1:${server.address().port}/`;
    const browser = await chromium.launch({
        executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
        headless: true,
        args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
               '--autoplay-policy=no-user-gesture-required'],
    });
    // One context for all checks, so IndexedDB outlives a page as it does for a player's reload.
    const context = await browser.newContext({ viewport: screen, hasTouch: true, isMobile: true });
    // --only NAME runs that check and the one whose result it needs.
    const named = checks.filter((c) => !only || c.name === only);
    const wanted = new Set([...named, ...checks.filter((c) => named.some((n) => n.needs && c.provides === n.needs))]);
    const state = {};
    const failed = [];
    for (const check of checks) {
        if (!wanted.has(check)) continue;
        if (check.needs && !(check.needs in state)) {
            console.log(`FAIL ${check.name}: needs the ${check.needs} of an earlier check`);
            failed.push(check.name);
            continue;
        }
        const started = Date.now();
        try {
            await check.run({ context, base, state });
            console.log(`ok   ${check.name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
        } catch (e) {
            failed.push(check.name);
            console.log(`FAIL ${check.name} (${((Date.now() - started) / 1000).toFixed(1)} s): ${e.message}`);
        }
        // A failed check leaves its page open, with its game still running.
        for (const left of context.pages()) await left.close();
    }
    await browser.close();
    server.close();
    console.log(failed.length ? `${failed.length} of the browser checks failed: ${failed.join(', ')}`
                              : 'all browser checks passed');
    process.exit(failed.length ? 1 : 0);
}

main().catch((e) => {
    console.error(e);
    process.exit(1);
});
