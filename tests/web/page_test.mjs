// The browser build in a real browser: Debian's chromium, headless on SwiftShader, driven over the
// DevTools protocol. It serves build/web/ on 127.0.0.1 (a port of its own), opens the menu and level 1
// by touch, wins level 1 with the built-in play-through script, and finds the coins kept after a
// reload. Prints one line per check and exits 1 when any failed; screenshots go to build/web-test/.
//   node tests/web/page_test.mjs [--only NAME]
import { chromium } from 'playwright-core';
import { fileURLToPath } from 'node:url';
import fs from 'node:fs';
import path from 'node:path';
import { serveFolder } from './serve.mjs';
import { distinctColours } from './colours.mjs';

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
    find(match) {
        return this.lines.find((l) => match(l));
    }
    wait(what, seconds) {
        const match = typeof what === 'string' ? (l) => l.includes(what) : (l) => what.test(l);
        const seen = this.find(match);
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
    return { page, log, done, finger: new Finger(cdp) };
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

function expectLine(log, text) {
    const line = log.find((l) => l === text);
    if (!line) throw new Error(`no console line "${text}"; probes seen:\n  ` +
                               log.lines.filter((l) => l.startsWith('probe')).join('\n  '));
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
            // The play-through up to its return to the menu after level 1, with the saves of the page.
            const { page, log, done } = await openPage(context, base + query(['--script', demo, '--seconds', '27',
                                                                                  '--settings', settings]));
            // Shot while the level still runs: the program ends at 27 s.
            await log.wait('probe active "Canvas/Target Achieved"', 300);
            const won = await shoot(context, page, 'level-1-won');
            await log.wait('probe setting lock', 120);
            expectLine(log, 'probe Level_manager.LevelNum = 1');
            expectLine(log, 'probe active "Canvas/Target Achieved" = true');
            expectLine(log, 'probe active "Canvas/Complete Panel" = true');
            const coins = log.find((l) => l.startsWith('probe setting coins = '));
            if (!coins || coins.endsWith('= 0')) throw new Error(`no coins after the win: ${coins}`);
            state.coins = coins.slice('probe setting coins = '.length);
            expectColours(won, 'level-1-won');
            // The run ends at 27 s and writes its settings then; the page keeps them from there.
            await page.waitForTimeout(3000);
            await done();
        },
    },
    {
        name: 'coins-kept-after-reload',
        // The coins of the won level, whatever else that check found.
        needs: 'coins',
        async run({ context, base, state }) {
            // The play-through's first probe reads the menu's coins.
            const { page, log, done } = await openPage(context, base + query(['--script', demo, '--seconds', '3.6',
                                                                            '--settings', settings]));
            await log.wait('probe text "Canvas/Menu Panel/Coins"', 120);
            expectLine(log, `probe text "Canvas/Menu Panel/Coins" = ${state.coins}`);
            await done();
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
