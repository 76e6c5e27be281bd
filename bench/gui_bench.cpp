// Benchmarks of the dialog program on wide files: every operation on the
// column and output lists (load a header, select all and none, add to the
// output items, add to a long output list, delete, key set and release,
// compose the command line) at 10,000, 30,000 and 63,998 columns (the widest
// header a file can hold) or items,
// to show each is linear in the columns involved, and an addition linear in
// what it adds. Runs the real main dialog offscreen with silent prompts.
#include <benchmark/benchmark.h>

#include "column_list_view.h"
#include "header_reader.h"
#include "prompt_service.h"
#include "remembered_folder.h"
#include "resource.h"
#include "tabweldgui_dialog.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

using tabweld::gui::CTABWELDGUIDlg;
using tabweld::gui::DialogController;

class SilentPrompts final : public tabweld::gui::PromptService {
public:
    tabweld::gui::MessageAnswer messageBox(QWidget*, const QString&, const QString&,
                                           tabweld::gui::MessageIcon,
                                           tabweld::gui::MessageButtons) override {
        return tabweld::gui::MessageAnswer::Yes;
    }
    void showEngineOutput(QWidget*, const QString&, const QString&) override {}
    std::optional<std::string> chooseOpenFile(QWidget*, const QString&,
                                              const std::string&) override {
        return std::nullopt;
    }
};

class NoFolderStore final : public tabweld::gui::FolderStore {
public:
    std::string load() const override { return {}; }
    void save(const std::string&) override {}
};

// A header file of `columns` columns named "c1", "c2" and so on, as far as
// the longest line the dialog reads holds names (the rest are empty).
std::string headerFile(const QTemporaryDir& dir, int64_t columns) {
    std::string line;
    for (int64_t c = 1; c <= columns; ++c) {
        if (c > 1) line += ',';
        if (line.size() + static_cast<std::size_t>(columns - c) + 16 < 63990)
            line += 'c' + std::to_string(c);
    }
    line += "\r\n";
    const QString path = dir.filePath(QStringLiteral("h%1.csv").arg(columns));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(line.data(), static_cast<qint64>(line.size()));
    return QFile::encodeName(path).toStdString();
}

// A main dialog with `columns` base and master columns.
struct WideDialog {
    WideDialog(int64_t columns) : dialog(prompts, folders) {
        const std::string path = headerFile(dir, columns);
        controller().OnChangeBasePath(path);
        controller().OnChangeMasterPath(path);
    }
    DialogController& controller() { return dialog.controller(); }

    QTemporaryDir dir;
    SilentPrompts prompts;
    NoFolderStore folders;
    CTABWELDGUIDlg dialog;
};

void BM_LoadHeader(benchmark::State& state) {
    WideDialog wide(1);
    const std::string path = headerFile(wide.dir, state.range(0));
    for (auto _ : state) wide.controller().OnChangeBasePath(path);
    state.SetComplexityN(state.range(0));
}

// The widest header a file can hold: 63,998 empty columns in the longest
// line the dialog reads.
void BM_ReadWidestHeaderFile(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("wide.csv"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(QByteArray(63997, ',') + "\r\n");
    file.close();
    const std::string name = QFile::encodeName(path).toStdString();
    for (auto _ : state) {
        std::vector<std::string> header;
        benchmark::DoNotOptimize(tabweld::gui::readHeaderTitles(name, header));
        state.counters["columns"] = static_cast<double>(header.size());
    }
}

void BM_SelectAllAndNone(benchmark::State& state) {
    WideDialog wide(state.range(0));
    for (auto _ : state) {
        wide.controller().OnBaseSelectAll();
        wide.controller().OnBaseSelectNone();
    }
    state.SetComplexityN(state.range(0));
}

// Empties the output list.
void deleteAllOutputItems(DialogController& controller) {
    controller.OnOutputSelectAll();
    controller.OnOutputDelete();
}

// Fills the output list up to `items` items, 999 at a time.
void fillOutputList(WideDialog& wide, int64_t items) {
    wide.controller().OnBaseSelectAll();
    while (static_cast<int64_t>(wide.controller().state().outputColumns.size()) < items)
        wide.controller().OnBaseToOutput();
}

// Every base column selected: 999 become output items, the rest are
// reported as beyond what the engine takes.
void BM_AddAllToOutput(benchmark::State& state) {
    WideDialog wide(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        deleteAllOutputItems(wide.controller());
        wide.controller().OnBaseSelectAll();
        state.ResumeTiming();
        wide.controller().OnBaseToOutput();
    }
    state.SetComplexityN(state.range(0));
}

// 999 items added to an output list that already holds as many items as
// the argument: the time stays that of the items added.
void BM_AddToALongOutputList(benchmark::State& state) {
    WideDialog wide(999);
    fillOutputList(wide, state.range(0));
    for (auto _ : state) wide.controller().OnBaseToOutput();
    state.counters["items"] = static_cast<double>(wide.controller().state().outputColumns.size());
}

// An output list of as many items as columns, all selected and deleted.
void BM_DeleteOutputItems(benchmark::State& state) {
    WideDialog wide(999);
    for (auto _ : state) {
        state.PauseTiming();
        fillOutputList(wide, state.range(0));
        wide.controller().OnOutputSelectAll();
        state.ResumeTiming();
        wide.controller().OnOutputDelete();
    }
    state.SetComplexityN(state.range(0));
}

void BM_KeySetAndRelease(benchmark::State& state) {
    WideDialog wide(state.range(0));
    auto* base = qobject_cast<tabweld::gui::ColumnListView*>(
        wide.dialog.control(IDC_BASE_COLUMNS));
    auto* master = qobject_cast<tabweld::gui::ColumnListView*>(
        wide.dialog.control(IDC_MASTER_COLUMNS));
    const int last = static_cast<int>(state.range(0)) - 1;
    for (auto _ : state) {
        base->setItemState(last, tabweld::gui::LVIS_SELECTED, tabweld::gui::LVIS_SELECTED);
        master->setItemState(last, tabweld::gui::LVIS_SELECTED, tabweld::gui::LVIS_SELECTED);
        wide.controller().OnKeySet();
        base->setItemState(last, tabweld::gui::LVIS_SELECTED, tabweld::gui::LVIS_SELECTED);
        master->setItemState(last, tabweld::gui::LVIS_SELECTED, tabweld::gui::LVIS_SELECTED);
        wide.controller().OnKeyClear();
    }
    state.SetComplexityN(state.range(0));
}

// The command line with as many output items as columns.
void BM_ComposeCommandLine(benchmark::State& state) {
    WideDialog wide(999);
    fillOutputList(wide, state.range(0));
    for (auto _ : state) wide.controller().OnAllBase();
    state.SetComplexityN(state.range(0));
}

void wideArguments(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(30000)->Arg(63998)->Unit(benchmark::kMillisecond)->Complexity(
        benchmark::oN);
}

BENCHMARK(BM_LoadHeader)->Apply(wideArguments);
BENCHMARK(BM_ReadWidestHeaderFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllAndNone)->Apply(wideArguments);
BENCHMARK(BM_AddAllToOutput)->Apply(wideArguments);
BENCHMARK(BM_AddToALongOutputList)->Arg(0)->Arg(25000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteOutputItems)->Apply(wideArguments)->Iterations(3);
BENCHMARK(BM_KeySetAndRelease)->Apply(wideArguments);
BENCHMARK(BM_ComposeCommandLine)->Apply(wideArguments);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
