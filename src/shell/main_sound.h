#pragma once
// The shell's sound set-up and the switch rules of its screens, as free functions over the main
// timeline so that the frame scripts (and tests) can apply them.
namespace shell {

class main;

// Makes the two music objects of the main timeline, `subSound` and `b1`, from the library sound
// "bgSound" (none, with a log line, when the library has no such sound). Called by the constructor.
void setupSound(main& m);

// The music rule of the menu frames (2, 4 and 5): arms the music switch, restarts the music from
// its beginning unless the player switched it off (icon from `soundVar`), then hides and arms the
// effects switch with its icon set from `soundVar1`.
void applyMenuMusicRule(main& m);

// The play frame's switches: both armed, the effects switch shown when `showEffects` (else hidden)
// and its icon set from `soundVar1`; the music plays on as it was and its icon is left alone.
void applySwitches(main& m, bool showEffects);

}  // namespace shell
