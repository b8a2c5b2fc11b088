/*
 * Keeps the states of a design on one time line: older ones in undo, undone ones in redo, and the
 * present one between them in current. Both stacks have the state nearest to current at the back,
 * so a step moves one snapshot out of current and another into it. Reset sets the state that the
 * first Record compares with.
 */
#include "model/design_history.h"

namespace {

// The byte total is summed again after each drop. One state above the byte bound can empty the
// whole undo stack.
void Trim(DesignHistory *h) {
    while (h->undo.size() > h->maxSteps) h->undo.pop_front();
    while (DesignHistory_Bytes(h) > h->maxBytes && !h->undo.empty()) h->undo.pop_front();
    while (DesignHistory_Bytes(h) > h->maxBytes && !h->redo.empty()) h->redo.erase(h->redo.begin());
}

}  // namespace

int DesignSnapshot_SameDesign(const DesignSnapshot &a, const DesignSnapshot &b) {
    return a.bytes == b.bytes && a.outputTarget == b.outputTarget &&
           Hls_Equal(a.hairAccessoryColor, b.hairAccessoryColor);
}

void DesignHistory_Reset(DesignHistory *h, const DesignSnapshot &state) {
    h->current = state;
    h->undo.clear();
    h->redo.clear();
}

int DesignHistory_Record(DesignHistory *h, const DesignSnapshot &state) {
    if (DesignSnapshot_SameDesign(state, h->current)) return 0;
    // An unchanged design has returned by now, so a mere view change neither drops the redo steps
    // nor replaces current.
    h->undo.push_back(std::move(h->current));
    h->current = state;
    h->redo.clear();
    Trim(h);
    return 1;
}

int DesignHistory_Undo(DesignHistory *h, DesignSnapshot *state) {
    if (h->undo.empty()) return 0;
    h->redo.push_back(std::move(h->current));
    h->current = std::move(h->undo.back());
    h->undo.pop_back();
    *state = h->current;
    return 1;
}

int DesignHistory_Redo(DesignHistory *h, DesignSnapshot *state) {
    if (h->redo.empty()) return 0;
    h->undo.push_back(std::move(h->current));
    h->current = std::move(h->redo.back());
    h->redo.pop_back();
    *state = h->current;
    return 1;
}

int DesignHistory_CanUndo(const DesignHistory *h) { return !h->undo.empty(); }
int DesignHistory_CanRedo(const DesignHistory *h) { return !h->redo.empty(); }

size_t DesignHistory_Bytes(const DesignHistory *h) {
    size_t n = 0;
    for (const DesignSnapshot &s : h->undo) n += s.bytes.size();
    for (const DesignSnapshot &s : h->redo) n += s.bytes.size();
    return n;
}
