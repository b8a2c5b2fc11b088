/*
 * Keeps whole-state strings on two stacks around the current one. Recording pushes the current
 * state onto undo and empties redo; undoing and redoing move it across in opposite directions. The
 * nearest step is at the back of either stack, so trimming takes from the front.
 */
#include "model/design_history.h"

namespace {

void Trim(DesignHistory *h) {
    while (h->undo.size() > h->maxSteps) h->undo.pop_front();
    while (DesignHistory_Bytes(h) > h->maxBytes && !h->undo.empty()) h->undo.pop_front();
    while (DesignHistory_Bytes(h) > h->maxBytes && !h->redo.empty()) h->redo.erase(h->redo.begin());
}

}  // namespace

void DesignHistory_Reset(DesignHistory *h, const std::string &state) {
    h->current = state;
    h->undo.clear();
    h->redo.clear();
}

int DesignHistory_Record(DesignHistory *h, const std::string &state) {
    if (state == h->current) return 0;
    // Moving is fine here because current is assigned again on the next line.
    h->undo.push_back(std::move(h->current));
    h->current = state;
    h->redo.clear();
    Trim(h);
    return 1;
}

int DesignHistory_Undo(DesignHistory *h, std::string *state) {
    if (h->undo.empty()) return 0;
    // With undo holding A, B and current C, this leaves undo A, current B and redo C, which
    // DesignHistory_Redo exactly reverses.
    h->redo.push_back(std::move(h->current));
    h->current = std::move(h->undo.back());
    h->undo.pop_back();
    *state = h->current;
    return 1;
}

int DesignHistory_Redo(DesignHistory *h, std::string *state) {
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
    for (const std::string &s : h->undo) n += s.size();
    for (const std::string &s : h->redo) n += s.size();
    return n;
}
