// figmaker.exe: the command line may name a design to open at start.
#include "win32/shell/shell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR commandLine, int) {
    return App_Main(instance, commandLine);
}
