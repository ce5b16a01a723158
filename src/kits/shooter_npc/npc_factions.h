#pragma once
// Which NPC factions fight each other. Faction 1 is friendly to the player
// and fights 2 and 3; 2 fights 1 and 3; 3 fights every other faction; any
// other number fights nobody.
inline bool factionHostileTo(int asker, int other) {
    switch (asker) {
    case 1:
        return other == 2 || other == 3;
    case 2:
        return other == 1 || other == 3;
    case 3:
        return other != 3;
    default:
        return false;
    }
}
