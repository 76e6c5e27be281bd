// The dialog program's texts: every message, caption and title a user sees,
// by name. The texts themselves are kept in one table (dialog_texts.cpp).
#pragma once

#include <QString>

namespace tabweld::gui {

enum class DialogText {
    None,  // the empty text: a control without a caption
    // Windows and menus
    MainCaption,        // title of the main dialog and of every message box
    EngineName,         // the engine's name, first word of the command line
    AboutCaption,       // title of the About box
    AboutItem,          // the About item of the dialog's menu
    AboutVersion,       // About box: product and version
    AboutProgram,       // About box: program file
    Ok,                 // About box: its button
    // Controls of the main dialog
    Browse,
    SelectAll,
    SelectNone,
    ToOutput,
    KeySet,
    KeyClear,
    OutputDelete,
    MatchedOnly,
    AllBase,
    Clear,
    Copy,
    Run,
    Exit,
    BaseGroup,
    OutputGroup,
    MasterGroup,
    CommandLineGroup,
    OptionsGroup,
    // Column titles of the three lists
    ItemColumn,
    KeyColumn,
    ShownColumn,
    ContentColumn,
    // File-open dialog
    FileFilter,
    FileDialogCaption,
    FolderLabel,
    FolderUp,
    FileNameLabel,
    FileTypeLabel,
    // Messages of the file panels
    BaseOpenFailed,
    MasterOpenFailed,
    BaseNotCsv,
    MasterNotCsv,
    NoMemory,
    // Messages of the key pairing
    BaseNotSelected,
    MasterNotSelected,
    BaseKeyAlreadySet,
    MasterKeyAlreadySet,
    NotKey,
    KeysDoNotMatch,
    // Messages of the output items
    NothingToDelete,
    OutputColumnTooHigh,  // a selected column beyond 999 was not added
    // Messages of a run
    EngineMissing,
    OutputExists,
    EngineNotStarted,
    RunningText,     // progress window: the engine is running
    ElapsedTime,     // progress window: %1 minutes, %2 seconds
    StopRun,         // progress window: the stop button
    RunStopped,      // after the output of a stopped run
    PartialRemoved,  // after that, when a killed engine's output was removed
    EndedWithStatus,  // after the output: the engine ended with status %1
    EndedBySignal,    // after the output: the engine ended by signal %1
    OutputOmitted,    // between the kept first and last part: %1 bytes left out
    // Messages of the option, clipboard and clear
    Copied,
    ClearQuestion,
};

// The text as UTF-8, as kept in the source.
const char* dialogTextUtf8(DialogText text);

// The text for a widget.
QString dialogText(DialogText text);

}  // namespace tabweld::gui
