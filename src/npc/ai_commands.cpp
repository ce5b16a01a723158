// What others tell an NPC: the player's use (follow, stay, jokes), a commanded spot, a new faction.
#include "host/world.h"
#include "npc/ai.h"

// One use does two things: it toggles between following and staying, and it counts toward a joke.
// Both apply only to faction 1 with followOnUse set.
void AI::CommandNPC() {
    const float t = now();
    // Uses within half a second of the last toggle do not toggle again, but they still count
    // below.
    if (factionNum == 1 && followOnUse && t > commandedTime + 0.5f) {
        orderedMove = false;
        cancelRotate = false;
        commandedTime = t;
        if (attackFinished && !turning)
            if (host::Transform* player = playerTransform.get())
                startRotateTowards(player->position(), 10, 2, false);
        if (followPlayer) {
            sayLine(stayFx1, stayFx2);
            // Staying makes the present spot the new startPosition.
            startPosition = transform().position();
            followPlayer = false;
        } else {
            sayLine(followFx1, followFx2);
            followPlayer = true;
        }
    }

    if (!jokeFx || factionNum != 1 || !followOnUse) return;
    // The first use compares with itself and so counts; later ones must come within 0.5 s of the
    // one before, or the count returns to zero. With jokeActivate at 33, the 34th quick use plays
    // the joke.
    float reference = t;
    if (jokeCount > 0)
        reference = talkedTime;
    else
        talkedTime = t;
    if (t < reference + 0.5f) {
        talkedTime = t;
        ++jokeCount;
        if (jokeCount > jokeActivate) {
            const host::AudioClip* joke = jokeFx;
            if (jokeFx2 && !(world().random().value() > 0.5f)) joke = jokeFx2;
            playVoice(joke, vocalFx ? vocalFx->volume : vocalVol, 1);
            jokePlaying = t;
            jokeCount = 0;
        }
    } else {
        jokeCount = 0;
    }
}

// Only records the order in shared members; no travel starts here.
void AI::GoToPosition(host::Vec3 position, bool runToPos) {
    startPosition = position;
    orderedMove = runToPos;
    cancelRotate = true;
}

void AI::ChangeFaction(int factionChange) {
    // Drops the target picked under the old faction; a running AttackTarget ends when it next
    // finds none.
    target = nullptr;
    factionNum = factionChange;
}

// jokePlaying holds the time the joke began, not a flag.
bool AI::jokeIsPlaying() const { return jokeFx && now() <= jokePlaying + jokeFx->length(); }

void AI::sayLine(const host::AudioClip* first, const host::AudioClip* second) {
    // Follow and stay lines give way to a joke in progress.
    if ((!first && !second) || jokeIsPlaying()) return;
    const host::AudioClip* line = world().random().value() > 0.5f ? first : second;
    playVoice(line, vocalFx ? vocalFx->volume : vocalVol, 1);
}

void AI::playVoice(const host::AudioClip* clip, float volume, float spatialBlend) {
    host::AudioSource* voice = vocalFx.get();
    if (!voice || !clip) return;
    // The volume stays on the source, so later lines that pass vocalFx->volume repeat the last one
    // set.
    voice->volume = volume;
    voice->pitch = world().random().range(0.94f, 1.0f);
    voice->spatialBlend = spatialBlend;
    voice->playOneShot(clip);
}
