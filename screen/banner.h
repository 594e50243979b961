// The release banner: who released the package and when.
#pragma once

void ShowReleaseBanner();
