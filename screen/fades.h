// Palette fades on the VGA colour registers, one step per vertical retrace.
#pragma once

void SavePalette();
void FadeOut();
void FadeIn();
// Saves the palette, fades out, makes the change in the dark and fades in.
void ChangeInTheDark(void (*change)());
