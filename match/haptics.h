// A buzz the player feels at a moment that matters (a goal, being stunned): a phone's vibration
// or a game controller's rumble, where there is one. Stored "Haptics" of 0 turns it off.
#pragma once

// Buzzes for `ms` milliseconds at `strength` 0..1 and traces it ("buzz"); nothing while a
// replay runs the scene again or shows it, or when the player turned it off.
void buzz(float strength, int ms);
