// The design document on the pages and in the preview. Each change of the
// document is drawn here in one pass: the pages' controls are set from it,
// and the preview's layer tree follows the document's model, which loads
// only the pictures of what changed.
#include "win32/pages/pages.h"

#include "compose/layer.h"
#include "compose/preview.h"
#include "model/design_document.h"
#include "win32/base/app.h"
#include "win32/base/win_helpers.h"
#include "win32/compose/preview_wnd.h"
#include "resource.h"

#include "dynarray.h"
#include "panekit.h"

#include <stdio.h>

namespace {

int g_drawing;
// What the preview shows now.
CharaModel g_drawn;
bool g_drawnSet;

HWND Preview(void) { return g_app.mainWnd ? GetDlgItem(g_app.mainWnd, IDC_PREVIEW) : NULL; }

void QueueOnPreview(void *context, LoadRequest *request) {
    Layer_QueueLoad(static_cast<HWND>(context), request);
}

void ShowPreview(const DesignDoc *doc) {
    HWND preview = Preview();
    PreviewData *data = Preview_GetData(preview);
    if (!data) return;
    if (!g_drawnSet) Pages_ForgetDrawn();
    CharaModel wanted;
    DesignDoc_Model(doc, &wanted, 1);
    int done =
        CharaModel_Follow(&g_drawn, &wanted, data->root, data->paintOrder, nullptr, QueueOnPreview, preview);
    // What the document changed is composed whole: the drag caches only
    // serve the preview's own moves of the selected layer, which reach the
    // document with the layer already in place.
    if (done) Preview_DropDragCaches(preview);
    // The layer the mouse and the keys move: the selected accessory's.
    const AccessoryRecord *selected = DesignDoc_RowAccessory(doc, doc->view.depthRow);
    Preview_SelectLayer(preview, selected ? LAYER_ID_ACCESSORY_FIRST + selected->slot : -1);
    if (selected) {
        char text[32];
        snprintf(text, sizeof text, "%d,%d", static_cast<int>(selected->x), static_cast<int>(selected->y));
        SetDlgItemTextA(g_app.mainWnd, IDC_LAYERPOS, text);
    }
    if (done) Layer_StartLoad(preview);
}

}  // namespace

void Pages_ForgetDrawn(void) {
    CharaModel_Init(&g_drawn);
    g_drawnSet = true;
}

int Pages_IsDrawing(void) { return g_drawing > 0; }

void Pages_Show(const DesignDoc *doc) {
    if (!doc || !doc->record) return;
    g_drawing++;
    ShowPreview(doc);
    if (g_app.charaPage) CharaPage_Show(g_app.charaPage, doc);
    if (g_app.dressPage) DressPage_Show(g_app.dressPage, doc);
    if (g_app.savePage) SavePage_Show(g_app.savePage, doc);
    g_drawing--;
}

void Pages_FieldEdited(HWND field, int code, int key, int (*set)(DesignDoc *, const char *)) {
    DesignDoc *doc = g_app.doc;
    if (!doc) return;
    if (code == EN_KILLFOCUS) {
        if (DesignDoc_OpenKey(doc) == key) DesignDoc_EndStep(doc);
        return;
    }
    if (code != EN_CHANGE) return;
    char *text = WindowText_Dup(field);
    if (!text) return;
    DesignDoc_Continue(doc, key);
    set(doc, text);
    Mem_Free(text);
}

int Pages_RunColorDialog(HWND page, int32_t colorId) {
    DesignDoc *doc = g_app.doc;
    if (!doc || !doc->record) return 0;
    Preview_DropDragCaches(Preview());
    HlsColor start = kHlsDefaultColor;
    DesignDoc_GetColor(doc, colorId, &start);
    const int wasDefault = colorId == LAYER_ID_HAIR && doc->record->defaultHairColor;
    // The dialog applies each change at once (the main window stores it);
    // a cancelled dialog puts the colour from before it back.
    DesignDoc_Continue(doc, DESIGN_STEP_COLOR);
    HlsColor color = start;
    int result = ColorDlg_Open(colorId, page, &color.hue);
    HlsColor now = start;
    DesignDoc_GetColor(doc, colorId, &now);
    if (result != 1) {
        DesignDoc_Continue(doc, DESIGN_STEP_COLOR);
        if (!Hls_Equal(now, start)) DesignDoc_SetColor(doc, colorId, &start);
        DesignDoc_Continue(doc, DESIGN_STEP_COLOR);
        if (wasDefault) DesignDoc_SetDefaultHairColor(doc, 1);
    } else if (colorId == LAYER_ID_HAIR) {
        // A chosen hair colour ends the hairstyle's own.
        DesignDoc_Continue(doc, DESIGN_STEP_COLOR);
        DesignDoc_SetDefaultHairColor(doc, 0);
    }
    DesignDoc_EndStep(doc);
    return result;
}
