// The program's state (app.h).
#include "win32/base/app.h"

AppState g_app;
