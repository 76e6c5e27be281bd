// The dialog program's texts, by name: every message box text, caption,
// button label, group title, column title and filter, in one table, and the
// filling in of their placeholders.
#include "dialog_texts.h"

#include <array>
#include <utility>
#include <vector>

namespace tabweld::gui {

namespace {

using T = DialogText;

#ifdef _WIN32
// Looks up the texts a user sees by name and fills in their placeholders. Both steps rest on one
// constant table of name and text pairs, which dialogText searches from the front. formatText gets
// its pattern through dialogText and builds a new string from it, putting arguments in place of %1
// to %9. The program's file name and the file filter are chosen by platform first, because the
// table takes them in as entries.
constexpr const char* programFileName = "TABWELDGUI.exe";
// The system's open dialog takes a filter as pairs of a description and a
// pattern, each ended by |, the list ended by another |.
constexpr const char* allFilesFilter = "すべてのファイル(*.*)|*.*||";
#else
constexpr const char* programFileName = "TABWELDGUI";
constexpr const char* allFilesFilter = "すべてのファイル (*)";
#endif

// Size and element type are deduced, so a new text needs just one more line. Each value must come
// out as const char*, as a literal or the two constants above do; a std::string among them would
// break the deduction. The compiler does not notice an enumerator without an entry.
constexpr std::array texts = {
    std::pair{T::None, ""},
    std::pair{T::MainCaption, "TABWELD"},
    std::pair{T::EngineName, "TABWELD"},
    std::pair{T::AboutCaption, "バージョン情報 TABWELDGUI"},
    std::pair{T::AboutItem, "バージョン情報 TABWELDGUI(&A)..."},
    std::pair{T::AboutVersion, "TABWELD Version 1.3"},
    std::pair{T::AboutProgram, programFileName},
    std::pair{T::Ok, "OK"},

    std::pair{T::ItemColumn, "項目"},
    std::pair{T::KeyColumn, "キー"},
    std::pair{T::ShownColumn, "表示"},
    std::pair{T::ContentColumn, "内容"},
    std::pair{T::ContentColumnOf, "内容（%1）"},
    std::pair{T::ColumnsOfOtherFile,
              "この一覧は %1 の項目です。\n入力欄のファイルの項目ではありません。"},

    std::pair{T::FileFilter, allFilesFilter},
    std::pair{T::FileDialogCaption, "ファイルを開く"},
    std::pair{T::FolderLabel, "フォルダ:"},
    std::pair{T::FolderUp, "上へ"},
    std::pair{T::FileNameLabel, "ファイル名:"},
    std::pair{T::FileTypeLabel, "ファイルの種類:"},

    std::pair{T::BaseOpenFailed, "ベースファイルのオープンに失敗しました。"},
    std::pair{T::MasterOpenFailed, "マスタファイルのオープンに失敗しました。"},
    std::pair{T::BaseNotCsv, "ベースファイルがＣＳＶファイルではありません。"},
    std::pair{T::MasterNotCsv, "マスタファイルがＣＳＶファイルではありません。"},
    std::pair{T::BaseLineFeedOnly,
              "ベースファイルの1行目はCR LFではなくLFだけで終わっています。\n"
              "TABWELDはCR LFを行の区切りとして読むため、このファイルは全体が"
              "1件のデータとして読まれます。"},
    std::pair{T::MasterLineFeedOnly,
              "マスタファイルの1行目はCR LFではなくLFだけで終わっています。\n"
              "TABWELDはCR LFを行の区切りとして読むため、このファイルは全体が"
              "1件のデータとして読まれます。"},
    std::pair{T::NoMemory, "領域を取得できません。"},

    std::pair{T::BaseNotSelected, "ベースファイルの項目が選択されていません。"},
    std::pair{T::MasterNotSelected, "マスタファイルの項目が選択されていません。"},
    std::pair{T::BaseKeyAlreadySet, "ベースファイルのキーは設定済みです。"},
    std::pair{T::MasterKeyAlreadySet, "マスタファイルのキーは設定済みです。"},
    std::pair{T::NotKey, "キー項目ではありません。"},
    std::pair{T::KeysDoNotMatch, "選択した項目のキーが一致しません。"},

    std::pair{T::NothingToDelete, "削除する項目が選択されていません。"},
    std::pair{T::OutputColumnTooHigh,
              "出力項目に設定できるのは項目番号1～999の項目だけです。\n"
              "1000以降の項目は設定しませんでした。"},

    std::pair{T::EngineMissing, "プログラムが存在しないため実行できません。"},
    // The engine's own text for the same refusal.
    std::pair{T::OutputIsInput, "出力ファイルが入力ファイルと同じです。"},
    std::pair{T::OutputExists, "出力ファイルが存在します。\n\n上書きしますか？"},
    std::pair{T::EngineNotStarted, "プログラムが存在しないか、引数に誤りがあるため実行できません。"},

    std::pair{T::RunningText, "TABWELDを実行しています。"},
    std::pair{T::ElapsedTime, "経過時間　%1:%2"},
    std::pair{T::StopRun, "中止"},
    std::pair{T::PhaseMaster, "マスタ読込中"},
    std::pair{T::PhaseJoin, "結合中"},
    std::pair{T::RemainingTime, "残り時間　%1:%2"},
    std::pair{T::RemainingEstimating, "残り時間　計算中"},
    std::pair{T::RemainingUnknown, "残り時間　不明"},
    std::pair{T::RunStopped, "TABWELDの実行を中止しました。"},
    std::pair{T::PartialRemoved, "書きかけの出力ファイルを削除しました。"},
    std::pair{T::OutputLeftEmpty, "出力ファイルは空のまま残っています。"},
    std::pair{T::StopAndExit, "実行中です。中止して終了しますか？"},
    std::pair{T::EndedWithStatus, "TABWELDが異常終了しました（終了ステータス %1）。"},
    std::pair{T::EndedBySignal, "TABWELDが異常終了しました（シグナル %1）。"},
    std::pair{T::OutputOmitted, "（途中の %1 バイトを省略しました）"},
    std::pair{T::JoinSummaryRule, "――――――――――――――――――――"},
    std::pair{T::JoinSummaryMatched, "キーが一致したベースのデータ: %1 件"},
    std::pair{T::JoinSummaryUnmatched, "キーが一致しなかったベースのデータ: %1 件"},
    std::pair{T::JoinSummaryDuplicates, "マスタの重複キー: %1 件"},

    std::pair{T::Copied, "クリップボードにコピーしました。"},
    std::pair{T::ClearQuestion, "クリアします。よろしいですか？"},
    std::pair{T::CommandLineTip,
              "この欄を書き換えても、クリップボードにコピーされるだけです。\n"
              "「実行」はこの画面で選んだファイル、キー、出力項目、オプションで実行します。"},

    std::pair{T::PreviewCaption, "出力プレビュー"},
    std::pair{T::PreviewItem, "出力プレビュー(&P)..."},
    std::pair{T::PreviewIncomplete,
              "ベースファイル、マスタファイル、結合キー、出力項目がそろうと、先頭の出力データをここに表示します。"},
    std::pair{T::PreviewRunning, "先頭の出力データを作成しています..."},
    std::pair{T::PreviewProgress, "%1　%2%"},
    std::pair{T::PreviewCounts, "ベースファイルの先頭 %1 件から、出力 %2 件"},
    std::pair{T::PreviewNoMatch,
              "キーが一致するデータがありません。結合キーの組み合わせが正しいか確かめてください。"},
    std::pair{T::JoinMatched, "ベースの %1 件中 %2 件のキーがマスタにあります。"},
    std::pair{T::NearQuotes, "ベースのキー %1 とマスタのキー %2 は引用符だけが違います。"},
    std::pair{T::NearDifference, "ベースのキー %1 とマスタのキー %2 は%3の違いだけです。"},
    std::pair{T::NearSpaces, "前後の空白"},
    std::pair{T::NearWidth, "全角と半角"},
    std::pair{T::NearZeros, "先頭の0"},
    std::pair{T::NearCase, "大文字と小文字"},
    std::pair{T::SpacedKey, "「%1」"},
    std::pair{T::KeyNotInMaster,
              "ベースのキー %1 はマスタにありません。マスタのキーは %2 などです。結合キーの列が正しいか確かめてください。"},
    std::pair{T::KeyNotInEmptyMaster,
              "ベースのキー %1 はマスタにありません。結合キーの列が正しいか確かめてください。"},
    std::pair{T::MasterDuplicates, "マスタに同じキーのデータが %1 件あります。最初のデータが使われます（例: %2）。"},
    std::pair{T::MasterDuplicatesNoExample, "マスタに同じキーのデータが %1 件あります。最初のデータが使われます。"},
    std::pair{T::PreviewStopped, "プレビューを中止しました。"},
    std::pair{T::PreviewNoScratch, "一時ファイルを作成できません。"},
    std::pair{T::PreviewStop, "中止"},
    std::pair{T::PreviewRefresh, "更新"},
    std::pair{T::PreviewFold, "▲"},
    std::pair{T::PreviewUnfold, "▼"},
    std::pair{T::PreviewFoldTip, "プレビューをたたむ"},
    std::pair{T::PreviewUnfoldTip, "プレビューを開く"},
};

}  // namespace

// The pointer leads to a string literal, so it stays valid for the whole run and is not the
// caller's to free.
const char* dialogText(DialogText text) {
    for (const auto& [name, value] : texts) {
        if (name == text) return value;
    }
    // Reached by a name the table lacks: the caller gets the same empty text as for None, so a
    // forgotten entry shows as a blank, not as an error.
    return "";
}

// Goes over the pattern once and never rescans what it inserted, so an argument that itself holds
// %2 comes out unchanged. ElapsedTime with the arguments 3 and 07 ends in 3:07.
std::string formatText(DialogText text, std::initializer_list<std::string_view> arguments) {
    // An initializer_list has no index operator, hence the copy. It copies views only; the
    // characters stay the caller's and must live until the call returns.
    const std::vector<std::string_view> values(arguments);
    const std::string_view pattern = dialogText(text);
    std::string result;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // Comparing bytes works in UTF-8, since the bytes of a multi-byte character are all 0x80
        // or above and cannot pass for % or a digit. A % at the very end is plain text:
        // PreviewProgress ends in %2%, so 40 gives 40%. One digit is read, so %10 would be %1
        // followed by 0.
        if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' &&
            pattern[i + 1] <= '9') {
            const auto index = static_cast<std::size_t>(pattern[i + 1] - '1');
            if (index < values.size()) {
                result += values[index];
                // Skips the digit; the loop's own step passes the %.
                ++i;
                continue;
            }
        }
        // A placeholder without an argument lands here too: its % is copied now and its digit on
        // the next turn.
        result += pattern[i];
    }
    return result;
}

}  // namespace tabweld::gui
