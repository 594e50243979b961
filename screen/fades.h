// Palette fades on the VGA colour registers, one step per vertical retrace.
#pragma once

void SavePalette();
void FadeOut();
void FadeIn();
