// The program's entry point and message loop.
#include "win32/shell/shell.h"

#include "win32/compose/preview_wnd.h"

#include "compose/hls.h"

#include "panekit.h"
#include "command_line.h"
#include "text_keys.h"

#include <commctrl.h>

// The colour dialog's swatch shows colours as the recolouring does.
static void SwatchToRgb(const uint8_t *hls, uint8_t *rgb) {
    HlsColor colour;
    colour.hue = hls[0];
    colour.luminance = hls[1];
    colour.saturation = hls[2];
    Hls_ToRgb(&colour, rgb);
}

void App_Init(HINSTANCE instance) {
    g_app.instance = instance;
    INITCOMMONCONTROLSEX icc;
    icc.dwSize = sizeof icc;
    icc.dwICC = ICC_TAB_CLASSES | ICC_BAR_CLASSES | ICC_PROGRESS_CLASS;
    InitCommonControlsEx(&icc);
    DIB_InitGlobal();
    Control_Init(instance);
    ColorDlg_SetConverter(SwatchToRgb);
    Preview_RegisterClass(instance);
}

HWND App_CreateMainWindow(void) { return CreateDialogParamA(g_app.instance, "TEST", NULL, MainDlg_Proc, 0); }

namespace {

// 1 when the focus is in an edit control (a text field, or the edit of a
// combo box).
int FocusIsTextField(void) {
    HWND focus = GetFocus();
    char cls[16];
    return focus && GetClassNameA(focus, cls, sizeof cls) && lstrcmpiA(cls, "Edit") == 0;
}

int KeyDown(int vk) { return (GetKeyState(vk) & 0x8000) != 0; }

}  // namespace

int App_PreTranslate(HWND main, HACCEL accel, MSG *msg) {
    if (!main) return 0;
    int key = msg->message == WM_KEYDOWN || msg->message == WM_SYSKEYDOWN;
    int keptByField = key && FocusIsTextField() &&
                      TextField_KeepsKey(static_cast<unsigned>(msg->wParam), KeyDown(VK_CONTROL),
                                         KeyDown(VK_SHIFT), KeyDown(VK_MENU));
    if (!keptByField && accel && TranslateAcceleratorA(main, accel, msg)) return 1;
    return IsDialogMessageA(main, msg) ? 1 : 0;
}

// Messages by which a user can change the design: keys, mouse buttons and
// the wheel, and files dropped on the window.
static bool MayEdit(UINT message) {
    if (message >= WM_KEYFIRST && message <= WM_KEYLAST) return true;
    if (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST) return message != WM_MOUSEMOVE;
    return message == WM_DROPFILES;
}

void App_OpenCommandLine(HWND main, const char *commandLine) {
    static const char kTooLong[] =
        "コマンドラインで指定されたﾌｧｲﾙ名が長すぎるため、開けません。\n(259 ﾊﾞｲﾄまでです)";
    static const char kOpenTitle[] = "ﾌｧｲﾙを開く";
    char design[FIG_MAX_PATH];
    int found = main ? CommandLine_FirstArgument(commandLine, design, sizeof design) : 0;
    if (found > 0)
        Main_OpenWhenIdle(main, design);
    else if (found < 0)
        App_MessageBox(main, kTooLong, kOpenTitle, MB_ICONERROR | MB_OK);
}

int App_Main(HINSTANCE instance, const char *commandLine) {
    App_Init(instance);
    HWND main = App_CreateMainWindow();
    App_OpenCommandLine(main, commandLine);
    HACCEL accel = LoadAcceleratorsA(instance, "MAIN");
    MSG msg;
    bool input = false;
    for (;;) {
        // Each time the queue runs empty after input the user has finished
        // an action: the design's state becomes an undo step if it changed.
        // Paints, timers and plain mouse moves cannot edit the design, so
        // they do not make the pages be gathered again.
        if (input && !PeekMessageA(&msg, NULL, 0, 0, PM_NOREMOVE)) {
            input = false;
            try {
                Document_Refresh();
            } catch (const std::exception &) {
                Main_TellOutOfMemory();  // that step of the undo history is not kept
            }
        }
        if (GetMessageA(&msg, NULL, 0, 0) <= 0) break;
        input = input || MayEdit(msg.message);
        if (App_PreTranslate(main, accel, &msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
