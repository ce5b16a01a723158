// Level 1 played as a phone player plays it: a thumb circles the on-screen stick so the robot sweeps
// round where it stands, while other fingers keep tapping Fire and Missile, and one more swipes the free
// screen once to turn the camera. Fire's shot goes along the robot's heading and the missile homes on an
// enemy in the corridor ahead of it, so a sweep meets the enemies wherever they walk; nothing hangs on the
// frame rate or on where the enemies are. tests/app/touch_win_test.cpp plays the same natively.

// Where the level's widgets lie on a 1280x720 screen, in pixels from the top-left. The level's help strip
// (two text lines of 15 px at the bottom) leaves a 1280x676.5 screen, so its canvas (1280x720 reference,
// expand) scales by 676.5/720 from the strip's top edge.
const scale = 676.5 / 720;
const bottom = 676.5;
// The stick: 200x200 at 60,60 from the bottom-left.
export const stick = { x: 160 * scale, y: bottom - 160 * scale, radius: 100 * scale };
// Buttons 110x60 at 20 from the bottom, their right edges 140 (Fire) and 260 (Missile) from the right.
const buttonY = bottom - 50 * scale;
export const fire = { x: 1280 - 195 * scale, y: buttonY };
export const missile = { x: 1280 - 315 * scale, y: buttonY };
// The complete panel's Menu button, 100 below the centre of the strip-less screen.
export const menuButton = { x: 640, y: bottom / 2 + 100 * scale };

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Several fingers on the page at once, through the DevTools protocol: a start or a move lists every
// finger down (one missing from the list stays down), an end lists the fingers it lifts (none: all).
export class Hand {
    constructor(cdp) {
        this.cdp = cdp;
        this.down = new Map();
    }
    points() {
        return [...this.down.entries()].map(([id, p]) => ({ id, x: p.x, y: p.y }));
    }
    async press(p) {
        // The browser keeps at most 16 fingers: a lifted finger's number goes to the next.
        let id = 1;
        while (this.down.has(id)) id++;
        this.down.set(id, { x: p.x, y: p.y });
        await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
        return id;
    }
    async move(id, p) {
        this.down.set(id, { x: p.x, y: p.y });
        await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
    }
    async lift(id) {
        const p = this.down.get(id);
        this.down.delete(id);
        await this.cdp.send('Input.dispatchTouchEvent',
                            { type: 'touchEnd', touchPoints: [{ id, x: p.x, y: p.y }] });
    }
    async tap(p, holdMs = 60) {
        const id = await this.press(p);
        await sleep(holdMs);
        await this.lift(id);
    }
    async liftAll() {
        this.down.clear();
        await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }
}

// The stick's place at `seconds` of a sweep: a small circle (0.3 of the stick's reach, so the robot
// turns more than it walks), once round every `period` seconds, starting straight up.
export function sweepPoint(seconds, period = 6, reach = 0.3) {
    const a = (2 * Math.PI * seconds) / period;
    const r = reach * stick.radius;
    return { x: stick.x + r * Math.sin(a), y: stick.y - r * Math.cos(a) };
}

// Plays until `over()` says so or `seconds` of wall time have passed, then lifts every finger. Menu taps
// `menuButton` now and then: nothing there while the level runs, the way back once it is complete.
export async function playLevel1(hand, { over, seconds, onSecond }) {
    const started = Date.now();
    const elapsed = () => (Date.now() - started) / 1000;
    const thumb = await hand.press({ x: stick.x, y: stick.y - 5 });
    let looked = false, nextFire = 0, nextMissile = 0.25, nextMenu = 3, nextSecond = 1;
    while (!over() && elapsed() < seconds) {
        const t = elapsed();
        await hand.move(thumb, sweepPoint(t));
        if (t >= nextFire) {
            nextFire = t + 0.15;
            await hand.tap(fire, 40);
        }
        if (t >= nextMissile) {
            nextMissile = t + 0.5;
            await hand.tap(missile, 40);
        }
        if (!looked && t >= 1) {
            // A swipe across the free screen turns the camera; the sweep goes on under it.
            looked = true;
            const look = await hand.press({ x: 500, y: 250 });
            for (let x = 520; x <= 700; x += 20) {
                await hand.move(look, { x, y: 250 });
                await sleep(16);
            }
            await hand.lift(look);
        }
        if (t >= nextMenu) {
            nextMenu = t + 1.5;
            await hand.tap(menuButton, 40);
        }
        if (onSecond && t >= nextSecond) {
            nextSecond += 1;
            await onSecond(nextSecond - 1);
        }
        await sleep(30);
    }
    await hand.liftAll();
}
