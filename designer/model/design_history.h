// The undo and redo history of a design: snapshots of the design document
// (design_document.h), each the design's record bytes (what a design file
// holds after its header) with the few choices the file does not hold, and
// the view the user worked in. Undoing is putting an earlier snapshot back
// into the document, in memory. The history holds the current state and the
// states before it (undo) and after it (redo, until a new edit).
//
// Bounded: at most DESIGN_HISTORY_MAX_STEPS states before the current one
// and DESIGN_HISTORY_MAX_BYTES bytes over both stacks; an edit beyond either
// bound forgets the oldest undo steps first (then, if one state alone is too
// big, the redo steps), so the newest steps always survive.
#ifndef FIG_MODEL_DESIGN_HISTORY_H
#define FIG_MODEL_DESIGN_HISTORY_H

#include "hls_color.h"

#include <stddef.h>
#include <stdint.h>

#include <deque>
#include <string>
#include <vector>

#define DESIGN_HISTORY_MAX_STEPS 100
#define DESIGN_HISTORY_MAX_BYTES (8u * 1024u * 1024u)

// Where the user works: the main window's page (tab), the dress shown on the
// DRESS page and in the preview, the depth list's selected row (-1 none),
// and the preview's zoom and scroll positions.
struct DesignView {
    int32_t page = 0;
    int32_t shownDress = -1;
    int32_t depthRow = -1;
    double zoom = 1.0;
    int32_t scrollX = 0, scrollY = 0;
};

// Values of DesignSnapshot::outputTarget and DesignDoc::outputTarget: the
// SAVE page's radio buttons. The file stores only whether it is the chosen
// folder (useChosenFolder).
#define OUTPUT_TARGET_FOLDER 0
#define OUTPUT_TARGET_HOST1  1
#define OUTPUT_TARGET_HOST2  2

struct DesignSnapshot {
    std::string bytes;  // the record, as a design file holds it after the header
    int32_t outputTarget = OUTPUT_TARGET_FOLDER;
    HlsColor hairAccessoryColor = kHlsDefaultColor;  // not stored in a file
    DesignView view;
    // The slot of each accessory of each dress (dress.h), which a file does
    // not hold: the preview keeps an accessory's layer through undo.
    std::vector<std::vector<int32_t>> slots;
};

// 1 when both hold the same design (the view is not compared).
int DesignSnapshot_SameDesign(const DesignSnapshot &a, const DesignSnapshot &b);

struct DesignHistory {
    DesignSnapshot current;
    std::deque<DesignSnapshot> undo;   // oldest first
    std::vector<DesignSnapshot> redo;  // next redo last
    size_t maxSteps = DESIGN_HISTORY_MAX_STEPS;
    size_t maxBytes = DESIGN_HISTORY_MAX_BYTES;
};

// Forgets every step; the state is the design as it is now.
void DesignHistory_Reset(DesignHistory *h, const DesignSnapshot &state);
// The design after an edit: 1 when it differs from the current state (which
// becomes an undo step, and the redo steps are dropped), 0 when it does not.
int DesignHistory_Record(DesignHistory *h, const DesignSnapshot &state);
// Steps back or forward: 1 with the state to put into the document in
// *state (now the current one), 0 when there is nothing to undo or redo.
int DesignHistory_Undo(DesignHistory *h, DesignSnapshot *state);
int DesignHistory_Redo(DesignHistory *h, DesignSnapshot *state);
int DesignHistory_CanUndo(const DesignHistory *h);
int DesignHistory_CanRedo(const DesignHistory *h);
// The bytes the steps hold now (the current state not counted).
size_t DesignHistory_Bytes(const DesignHistory *h);

#endif
