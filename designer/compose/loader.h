// The preview's load queue and the loader's work loop over it.
//
// Above the layer images and the preview's record: the queue lives in
// PreviewData, the work fills layers through Loader_FillLayer
// (layer_image.h). The preview window runs Loader_Run on its loader thread;
// a composition without a window runs it in place.
#ifndef FIG_COMPOSE_LOADER_H
#define FIG_COMPOSE_LOADER_H

#include "compose/layer_image.h"
#include "compose/preview.h"

#include <stdint.h>

// --- Load queue and loader --------------------------------------------------
// The queue (PreviewData::loadQueue) is shared by the UI thread, which
// appends, and the loader, which reads and removes; these functions hold the
// preview's queue lock for every access.

// Appends under the lock; 1 when the request's file can be opened now, 0
// when it cannot or the request is null (a null request is not queued).
// A null request is one that could not be made: it is counted as dropped.
int LoadQueue_Append(PreviewData *preview, LoadRequest *request);
int32_t LoadQueue_Count(PreviewData *preview);
// Requests dropped since the preview was made (null, or the queue could not
// grow): the layers they were for still show what they showed before.
int32_t LoadQueue_Dropped(PreviewData *preview);

// What the loader tells the world; every hook may be null.
struct LoaderHooks {
    void *context;
    // FLN_LOADITEM with the request index, before request i is worked.
    void (*loadItem)(void *context, int32_t index);
    // FLM_COMPOSE, once at the end; the load is finished when it returns.
    void (*compose)(void *context);
    // Asked before each request; non-zero stops the run (window gone).
    int (*cancelled)(void *context);
};

// The loader's work: fills the layers of the queued requests in order,
// including requests appended while it runs, removes and frees the requests
// it worked through, then calls compose. Returns the number worked.
int32_t Loader_Run(PreviewData *preview, const LoaderHooks *hooks);

#endif
