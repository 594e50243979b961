/*
 * Starts the machine, then hands over to the installer, which ends the program itself.
 */
#include "installer/installer.h"
#include "platform/machine.h"

int main() {
    StartMachine();
    RunInstaller();
}
