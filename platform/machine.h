// Starting the machine before the installer runs. The Linux machine reads its
// settings from the environment: MOX_DRIVES (drive letters mapped to host
// folders, "C=/,D=/media/cd:ro"), MOX_CONSOLE (terminal or headless), MOX_KEYS
// and MOX_SNAPSHOTS (headless); a setting that cannot be used ends the program
// with one line on standard error and exit code 1. On real DOS the machine is
// DOS itself: the start takes its screen, cursor and current drive as they are.
#pragma once

void StartMachine();
