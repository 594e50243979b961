// Starting the virtual DOS machine. Its settings come from the environment:
// MOX_DRIVES (drive letters mapped to host folders, "C=/,D=/media/cd:ro"),
// MOX_CONSOLE (terminal or headless), MOX_KEYS and MOX_SNAPSHOTS (headless).
// A setting that cannot be used ends the program with one line on standard
// error and exit code 1.
#pragma once

void StartMachine();
