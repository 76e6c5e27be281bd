// The dialog program's texts: every message, caption and title a user sees,
// by name, as UTF-8. The texts themselves are kept in one table
// (dialog_texts.cpp); a text may hold the placeholders %1 to %9, which
// formatText fills in.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace tabweld::gui {

enum class DialogText {
    None,  // the empty text: a control without a caption
    // Windows and menus
    MainCaption,        // title of the main dialog and of every message box
    EngineName,         // the engine's name, first word of the command line
    AboutCaption,       // title of the About box
    AboutItem,          // the About item of the dialog's menu
    AboutVersion,       // About box: product and version
    AboutProgram,       // About box: the program's file name on this system
    Ok,                 // About box: its button
    // Column titles of the three lists
    ItemColumn,
    KeyColumn,
    ShownColumn,
    ContentColumn,
    ContentColumnOf,     // the content column of a list that shows another
                         // file's columns: %1 that file's name
    ColumnsOfOtherFile,  // why the list is greyed: %1 the file it shows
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
    BaseLineFeedOnly,    // the header line ends in a bare line feed
    MasterLineFeedOnly,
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
    OutputIsInput,    // the output path names the base or the master file
    OutputExists,
    EngineNotStarted,
    RunningText,      // progress window: the engine is running
    ElapsedTime,      // progress window: %1 minutes, %2 seconds
    StopRun,          // progress window: the stop button
    // Progress window: the engine's phase and the time still to go
    PhaseMaster,          // the master file is being loaded
    PhaseJoin,            // the base file is being joined
    RemainingTime,        // %1 minutes, %2 seconds
    RemainingEstimating,  // the sizes are known, the rate not yet
    RemainingUnknown,     // a size is not known (a pipe), or no progress is reported
    RunStopped,       // after the output of a stopped run
    PartialRemoved,   // after that, when the unfinished output is gone (it was new)
    OutputLeftEmpty,  // after that, when the output that was there is left empty
    StopAndExit,      // the close box during a run: stop it and end?
    EndedWithStatus,  // after the output: the engine ended with status %1
    EndedBySignal,    // after the output: the engine ended by signal %1
    OutputOmitted,    // between the kept first and last part: %1 bytes left out
    // After the output of a run that completed, set apart by a rule: the
    // counts of the engine's report of the join
    JoinSummaryRule,        // the rule
    JoinSummaryMatched,     // %1 base records whose key the master has
    JoinSummaryUnmatched,   // %1 base records whose key it has not
    JoinSummaryDuplicates,  // %1 master records whose key came before
    // Messages of the option, clipboard and clear
    Copied,
    ClearQuestion,
    CommandLineTip,   // tool tip of the command line box: what its edits are for
    // The preview of the first output records
    PreviewCaption,     // title of the preview pane
    PreviewItem,        // the preview's item of the dialog's menu
    PreviewIncomplete,  // no preview until the command line is complete
    PreviewRunning,     // the engine joins the head of the base file
    PreviewProgress,    // while it runs: %1 the engine's phase, %2 its percent
    PreviewCounts,      // %1 base records read, %2 output records written
    PreviewNoMatch,     // an inner join wrote none: the keys may not match
    // Why keys do not match, from the engine's report of the join; a key
    // (%1 of the base, %2 of the master) is its fields joined by ","
    JoinMatched,          // %1 base records, %2 of them with their key in the master
    NearQuotes,           // the two keys differ only by double quotes
    NearDifference,       // they differ only by %3, one of the four below
    NearSpaces,           //   leading or trailing blanks
    NearWidth,            //   full-width against half-width characters
    NearZeros,            //   leading zeros
    NearCase,             //   letter case
    SpacedKey,            // a key whose blanks must be seen: %1 in brackets
    KeyNotInMaster,       // %1 not found; %2 a few of the master's keys
    KeyNotInEmptyMaster,  // %1 not found; the master shows no key
    MasterDuplicates,           // %1 master records left out for a key met before, %2 one such key
    MasterDuplicatesNoExample,  // the same without an example
    PreviewStopped,     // the user stopped the preview
    PreviewNoScratch,   // no scratch file could be written
    PreviewStop,        // the button that stops a preview
    PreviewRefresh,     // the button that does it again
    PreviewFold,        // the small button that folds the pane to its line
    PreviewUnfold,      // the same button on the folded line: unfolds it
    PreviewFoldTip,     // what the fold button does, as its tool tip
    PreviewUnfoldTip,   // what the unfold button does, as its tool tip
};

// The text as UTF-8, as kept in the table.
const char* dialogText(DialogText text);

// The text with %1 to %9 replaced by `arguments` in order (a placeholder
// without an argument stays as it is). The arguments are UTF-8 too.
std::string formatText(DialogText text, std::initializer_list<std::string_view> arguments);

}  // namespace tabweld::gui
