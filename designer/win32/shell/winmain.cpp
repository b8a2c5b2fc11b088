// figmaker.exe: the designer takes no command-line arguments.
#include "win32/shell/shell.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) { return App_Main(instance); }
