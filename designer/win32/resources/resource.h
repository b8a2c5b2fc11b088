// Ids of the designer's resources and of the items of its dialog templates.
// Included by figmaker.rc and by the shell and page code, so the template
// and the code that reads it cannot disagree.
#ifndef FIG_RESOURCE_H
#define FIG_RESOURCE_H

#define IDM_MAIN 103

// Main window "TEST".
#define IDC_TAB        1027
#define IDC_PROGRESS   1019
#define IDC_PREVIEW    1011
#define IDC_LAYERPOS   1022
#define IDC_ZOOMIN     1038
#define IDC_ZOOMOUT    1039
#define IDC_PRINT      1040
#define IDC_ZOOMTEXT   1023
#define IDC_ZOOMSLIDER 1050

// Commands of the menu and the accelerators.
#define IDM_EXIT    1010
#define IDM_SAVE    40004
#define IDM_NEW     40007
#define IDM_OPEN    40008
#define IDM_SAVEAS  40009
#define IDM_VERSION 40011
#define IDM_UNDO    40012
#define IDM_REDO    40013
#define IDM_NEXTPAGE 40014
#define IDM_PREVPAGE 40015
#define IDM_RECENT_FIRST     40100
#define IDM_RECENT_SEPARATOR 40099

// CHARA page.
#define IDC_CHARA_NAME             1007
#define IDC_CHARA_BROW             1004
#define IDC_CHARA_BROWCOLOR        1008
#define IDC_CHARA_EYE              1003
#define IDC_CHARA_EYECOLOR         1012
#define IDC_CHARA_MOUTH            1005
#define IDC_CHARA_MOUTHCOLOR       1013
#define IDC_CHARA_HAIR             1000
#define IDC_CHARA_HAIRCOLOR        1009
#define IDC_CHARA_SEPARATEBACK     1024
#define IDC_CHARA_BACKHAIR         1001
#define IDC_CHARA_DEFAULTHAIRCOLOR 1049
#define IDC_CHARA_ACCCOLOR         1028
#define IDC_CHARA_EXPRESSION       1015
#define IDC_CHARA_CHEEK            1017
#define IDC_CHARA_COLORSTORE       1020

// DRESS page.
#define IDC_DRESS_ACCESSORY  1014
#define IDC_DRESS_ACCCOLOR   1023
#define IDC_DRESS_DEPTH      1029
#define IDC_DRESS_UP         1026
#define IDC_DRESS_DOWN       1027
#define IDC_DRESS_ORIGIN     1021
#define IDC_DRESS_ACCDELETE  1034
#define IDC_DRESS_ACCADD     1033
#define IDC_DRESS_KIND       1002
#define IDC_DRESS_COLOR      1016
#define IDC_DRESS_LIST       1037
#define IDC_DRESS_PROPERTIES 1048
#define IDC_DRESS_DELETE     1035
#define IDC_DRESS_ADD        1036
#define IDC_DRESS_ADDCOPY    1040
#define IDC_DRESS_ADDDEFAULT 1041

// Dialogs "ADD" and "PROP".
#define IDC_DRESSDLG_KIND   1002
#define IDC_DRESSDLG_AUTO   1047
#define IDC_DRESSDLG_NAME   1007
#define IDC_DRESSDLG_FOLDER 1030

// SAVE page.
#define IDC_SAVE_HOST1  1028
#define IDC_SAVE_HOST2  1032
#define IDC_SAVE_CHOSEN 1029
#define IDC_SAVE_FOLDER 1030
#define IDC_SAVE_BROWSE 1031
#define IDC_SAVE_OUTPUT 1006
#define IDC_SAVE_OPTIONS 1060

// Dialog "EXPORTOPT", the export options opened from the SAVE page.
#define IDC_EXPOPT_TRIM        1061
#define IDC_EXPOPT_SCALE       1062
#define IDC_EXPOPT_LAYOUT      1063
#define IDC_EXPOPT_EXPRESSIONS 1064
#define IDC_EXPOPT_MARKED      1065
#define IDC_EXPOPT_DRESSES     1066
#define IDC_EXPOPT_MANIFEST    1067

// Progress dialog "PROGRESS" (its bar is IDC_PROGRESS).
#define IDC_PROGRESS_PATH 1042

#endif
