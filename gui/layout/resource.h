// Resource IDs of the dialog program: the dialog templates, the string, the
// icon, the system menu command and every control ID, as plain macros so
// that the resource compiler, the Win32 front end and the Qt front end all
// read the same numbers from this one header.
#pragma once

// The OK and Cancel commands are Windows' own IDs (winuser.h); the Qt front
// end, which has no windows.h, takes the same numbers from here.
#ifndef IDOK
#define IDOK 1
#endif
#ifndef IDCANCEL
#define IDCANCEL 2
#endif

#define IDD_ABOUTBOX 100
#define IDS_ABOUTBOX 101
#define IDD_MAIN_DIALOG 102
// The windows of an engine run: the box showing its output, and the
// progress window of a lasting run. Their texts come from the dialog's
// texts table when they open.
#define IDD_ENGINE_OUTPUT 103
#define IDD_RUN_PROGRESS 104
// The preview of the first output records, a pane of the main dialog (a
// child dialog).
#define IDD_PREVIEW 105
#define IDI_MAIN 128
// The About item of the system menu; Windows keeps the low four bits of a
// system command for itself, so 0x0010 to 0x001F all mean this command.
#define IDM_ABOUTBOX 0x0010
// The preview's item of the system menu (0x0030 to 0x003F).
#define IDM_PREVIEW 0x0030

#define IDC_BASE_PATH 1000
#define IDC_MASTER_PATH 1001
#define IDC_BASE_COLUMNS 1002
#define IDC_MASTER_COLUMNS 1003
#define IDC_OUTPUT_PATH 1004
#define IDC_COMMAND_LINE 1005
#define IDC_BASE_BROWSE 1006
#define IDC_MASTER_BROWSE 1007
#define IDC_OUTPUT_BROWSE 1008
#define IDC_COPY 1009
#define IDC_RUN 1010
#define IDC_KEY_SET 1011
#define IDC_OUTPUT_COLUMNS 1012
#define IDC_KEY_CLEAR 1013
#define IDC_BASE_TO_OUTPUT 1014
#define IDC_MASTER_TO_OUTPUT 1015
#define IDC_OUTPUT_DELETE 1016
#define IDC_MATCHED_ONLY 1017
#define IDC_ALL_BASE 1018
#define IDC_CLEAR 1019
#define IDC_BASE_SELECT_ALL 1020
#define IDC_BASE_SELECT_NONE 1021
#define IDC_MASTER_SELECT_ALL 1022
#define IDC_MASTER_SELECT_NONE 1023
#define IDC_OUTPUT_SELECT_ALL 1024
#define IDC_OUTPUT_SELECT_NONE 1025

// The engine output box's text, the progress window's texts and bar (its
// stop button is IDCANCEL, so that Escape and the close box stop the run
// too).
#define IDC_ENGINE_OUTPUT_TEXT 1100
#define IDC_RUN_TEXT 1101
#define IDC_RUN_ELAPSED 1102
#define IDC_RUN_PHASE 1103
#define IDC_RUN_BAR 1104
#define IDC_RUN_REMAINING 1105

// The preview pane: its state line, hint, button, table and fold button.
#define IDC_PREVIEW_STATUS 1110
#define IDC_PREVIEW_HINT 1111
#define IDC_PREVIEW_BUTTON 1112
#define IDC_PREVIEW_TABLE 1113
#define IDC_PREVIEW_FOLD 1114

// Group boxes, the About box's texts and icon: controls nobody looks up.
#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif
