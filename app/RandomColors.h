#pragma once

// One tick of the random colour mode: two reads of one fresh bridge object for the stored bridge;
// the first answer switches every lamp on, the second gives each lamp a colour of its own. The
// colours come from the process's generator, never seeded, so every run brings the same sequence.
void colorLampsAtRandom();
