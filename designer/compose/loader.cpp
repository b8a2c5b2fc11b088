#include "compose/loader.h"

#include "dynarray.h"
#include "picbase.h"

int LoadQueue_Append(PreviewData *preview, LoadRequest *request) {
    if (!preview) return 0;
    if (!request) {
        std::lock_guard<std::mutex> hold(preview->queueLock);
        preview->requestsDropped++;
        return 0;
    }
    // The request's one probe, made before appending: once queued, a
    // running loader may take and free the request at any moment.
    int readable = LoadRequest_Probe(request);
    int32_t index;
    {
        std::lock_guard<std::mutex> hold(preview->queueLock);
        index = PtrArray_Append(preview->loadQueue, request);
    }
    if (index < 0) {
        // The queue could not grow: the request is dropped, not leaked.
        LoadRequest_Free(request);
        std::lock_guard<std::mutex> hold(preview->queueLock);
        preview->requestsDropped++;
        return 0;
    }
    return readable;
}

int32_t LoadQueue_Dropped(PreviewData *preview) {
    if (!preview) return 0;
    std::lock_guard<std::mutex> hold(preview->queueLock);
    return preview->requestsDropped;
}

int32_t LoadQueue_Count(PreviewData *preview) {
    if (!preview) return 0;
    std::lock_guard<std::mutex> hold(preview->queueLock);
    return PtrArray_Count(preview->loadQueue);
}

int32_t Loader_Run(PreviewData *preview, const LoaderHooks *hooks) {
    static const LoaderHooks none = {};
    if (!hooks) hooks = &none;
    int32_t i = 0;
    for (;;) {
        LoadRequest *request;
        {
            // The length check and the removal share one hold of the lock,
            // so a request appended meanwhile is either worked by this run
            // or left whole in the queue for the next.
            std::lock_guard<std::mutex> hold(preview->queueLock);
            bool stop = hooks->cancelled && hooks->cancelled(hooks->context);
            if (stop || i >= PtrArray_Count(preview->loadQueue)) {
                for (int32_t done = 0; done < i; ++done)
                    LoadRequest_Free(static_cast<LoadRequest *>(PtrArray_Take(preview->loadQueue, 0)));
                break;
            }
            request = static_cast<LoadRequest *>(PtrArray_Get(preview->loadQueue, i));
        }
        if (hooks->loadItem) hooks->loadItem(hooks->context, i);
        Debug_Printf("thread : %s\n", request->path);
        Loader_FillLayer(preview->imageCache, request);
        ++i;
    }
    if (hooks->compose) hooks->compose(hooks->context);
    return i;
}
