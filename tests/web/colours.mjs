// The number of distinct colours in a PNG that each cover at least `share` of it, so that the
// anti-aliased edges of a line of text over a black canvas do not count as a picture. Decoded by the
// browser itself, on a page of its own.
export async function distinctColours(context, png, share = 0.002) {
    const page = await context.newPage();
    try {
        return await page.evaluate(async ([data, share]) => {
            const image = new Image();
            image.src = 'data:image/png;base64,' + data;
            await image.decode();
            const canvas = document.createElement('canvas');
            canvas.width = image.width;
            canvas.height = image.height;
            const g = canvas.getContext('2d');
            g.drawImage(image, 0, 0);
            const pixels = new Uint32Array(g.getImageData(0, 0, image.width, image.height).data.buffer);
            const counts = new Map();
            for (const p of pixels) counts.set(p, (counts.get(p) ?? 0) + 1);
            const least = pixels.length * share;
            return [...counts.values()].filter((n) => n >= least).length;
        }, [png.toString('base64'), share]);
    } finally {
        await page.close();
    }
}
