// Control, template, string, icon and command IDs of the dialog program's
// resources. Every control is created with its ID and can be found by it.
#pragma once

namespace tabweld::gui {

enum ControlId : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDC_BASE_PATH = 1000,
    IDC_MASTER_PATH = 1001,
    IDC_BASE_COLUMNS = 1002,
    IDC_MASTER_COLUMNS = 1003,
    IDC_OUTPUT_PATH = 1004,
    IDC_COMMAND_LINE = 1005,
    IDC_BASE_BROWSE = 1006,
    IDC_MASTER_BROWSE = 1007,
    IDC_OUTPUT_BROWSE = 1008,
    IDC_COPY = 1009,
    IDC_RUN = 1010,
    IDC_KEY_SET = 1011,
    IDC_OUTPUT_COLUMNS = 1012,
    IDC_KEY_CLEAR = 1013,
    IDC_BASE_TO_OUTPUT = 1014,
    IDC_MASTER_TO_OUTPUT = 1015,
    IDC_OUTPUT_DELETE = 1016,
    IDC_MATCHED_ONLY = 1017,
    IDC_ALL_BASE = 1018,
    IDC_CLEAR = 1019,
    IDC_BASE_SELECT_ALL = 1020,
    IDC_BASE_SELECT_NONE = 1021,
    IDC_MASTER_SELECT_ALL = 1022,
    IDC_MASTER_SELECT_NONE = 1023,
    IDC_OUTPUT_SELECT_ALL = 1024,
    IDC_OUTPUT_SELECT_NONE = 1025,
    // Controls without an ID of their own (group boxes, the About box's
    // statics and icon).
    IDC_STATIC = -1,
};

enum ResourceId : int {
    IDD_ABOUTBOX = 100,
    IDS_ABOUTBOX = 101,
    IDD_MAIN_DIALOG = 102,
    IDI_MAIN = 128,
    IDM_ABOUTBOX = 0x0010,
};

}  // namespace tabweld::gui
