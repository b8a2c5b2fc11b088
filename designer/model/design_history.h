// The undo and redo history of a design: snapshots of its design-file bytes
// (what Character_Write gives the design on the pages), so that undoing is
// putting an earlier file on the pages. The history holds the current state
// and the states before it (undo) and after it (redo, until a new edit).
//
// Bounded: at most DESIGN_HISTORY_MAX_STEPS states before the current one
// and DESIGN_HISTORY_MAX_BYTES bytes over both stacks; an edit beyond either
// bound forgets the oldest undo steps first (then, if one state alone is too
// big, the redo steps), so the newest steps always survive.
#ifndef FIG_MODEL_DESIGN_HISTORY_H
#define FIG_MODEL_DESIGN_HISTORY_H

#include <stddef.h>

#include <deque>
#include <string>
#include <vector>

#define DESIGN_HISTORY_MAX_STEPS 100
#define DESIGN_HISTORY_MAX_BYTES (8u * 1024u * 1024u)

struct DesignHistory {
    std::string current;
    std::deque<std::string> undo;   // oldest first
    std::vector<std::string> redo;  // next redo last
    size_t maxSteps = DESIGN_HISTORY_MAX_STEPS;
    size_t maxBytes = DESIGN_HISTORY_MAX_BYTES;
};

// Forgets every step; the state is the design as it is now.
void DesignHistory_Reset(DesignHistory *h, const std::string &state);
// The design after an edit: 1 when it differs from the current state (which
// becomes an undo step, and the redo steps are dropped), 0 when it does not.
int DesignHistory_Record(DesignHistory *h, const std::string &state);
// Steps back or forward: 1 with the state to put on the pages in *state
// (now the current one), 0 when there is nothing to undo or redo.
int DesignHistory_Undo(DesignHistory *h, std::string *state);
int DesignHistory_Redo(DesignHistory *h, std::string *state);
int DesignHistory_CanUndo(const DesignHistory *h);
int DesignHistory_CanRedo(const DesignHistory *h);
// The bytes the steps hold now (the current state not counted).
size_t DesignHistory_Bytes(const DesignHistory *h);

#endif
