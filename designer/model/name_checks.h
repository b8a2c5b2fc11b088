// The checks a dress's output folder name and the character's name must pass
// before they become folders of the export. The dialogs and the SAVE page run
// them one by one to show the message of the first that fails; the export
// runs them again on every text it turns into a path, because a design file
// can carry any text.
#ifndef FIG_MODEL_NAME_CHECKS_H
#define FIG_MODEL_NAME_CHECKS_H

#include <stddef.h>

// Folder names longer than this are refused: with the output root, the
// character's folder and a picture name the export's path must still fit
// in a 260-byte buffer.
#define NAME_FOLDER_MAX 64

// The bytes Text_CheckPathChars refuses, in the order the messages list
// them: tab, \ / : ; * ? " < > |.
extern const char kNamePathChars[12];

// 0 when a byte before the terminator is a space, '_' or the lead byte of a
// double-byte character (code page 932); 1 otherwise. Half-width katakana
// pass.
int Text_CheckPlain(const char *text);
// 0 when the text holds one of the bytes of kNamePathChars; 1 otherwise.
int Text_CheckPathChars(const char *text);
// 1 when the text is empty or holds only spaces, tabs and line feeds.
int Text_IsBlank(const char *text);
// 1 when Windows takes the text for a device rather than a file or folder:
// CON, PRN, AUX, NUL, COM1 to COM9 or LPT1 to LPT9, ASCII letters in any
// case, alone or before an extension ("con.txt") and spaces ("NUL .png").
// Opening such a path opens the device, in any folder.
int Text_IsDeviceName(const char *text);
// 1 when the text can name exactly one folder below another on Windows: not
// "." or "..", not ending in '.' or a space (Windows drops those, so two
// names would meet in one folder), no device name and at most
// NAME_FOLDER_MAX bytes long. The three checks above leave these through.
int Text_CheckFolderName(const char *text);

// Every check, in the order the dialogs run them: 1 when the text may be
// used as a folder of the export.
int Text_IsSafeFolderName(const char *text);

// Bytes of the character name that name its export folder (the name field
// read into a 32-byte buffer).
#define NAME_CHARA_FOLDER_MAX 31
// The character's folder: the first NAME_CHARA_FOLDER_MAX bytes of the name,
// never ending inside a double-byte character.
void Name_CharaFolder(const char *name, char out[NAME_CHARA_FOLDER_MAX + 1]);

// The message of the first check the character's name fails before an
// export (plain characters, path characters, blank, then what its folder,
// the cut of Name_CharaFolder, may not be: ending in '.' or a space, a
// device name), null when it passes. The SAVE page shows it in a box and
// the headless export prints it.
const char *Name_ExportProblem(const char *name);

#endif
