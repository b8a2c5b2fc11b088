// Which keys a text field keeps for itself while it has the focus. The main
// window's accelerators ("MAIN") would otherwise take Ctrl+X (exit) and,
// with the edit menu, Ctrl+Z and Ctrl+Y before the field sees them; a user
// expects the keys every Windows text field has.
#ifndef FIG_BASE_TEXT_KEYS_H
#define FIG_BASE_TEXT_KEYS_H

// 1 when a key press (a virtual-key code with the state of Ctrl, Shift and
// Alt) belongs to a focused text field: Ctrl+X, Ctrl+C, Ctrl+V, Ctrl+Z,
// Ctrl+Y and Ctrl+A without Alt, and Shift+Delete, Shift+Insert and
// Ctrl+Insert (cut, paste and copy). 0 for every other key, which the
// accelerators see as before.
int TextField_KeepsKey(unsigned virtualKey, int ctrl, int shift, int alt);

#endif
