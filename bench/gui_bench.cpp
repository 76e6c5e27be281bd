// Benchmarks of the dialog program on wide files: every operation on the
// column and output lists (load a header, select all and none, add to the
// output items, delete, key set and release, compose the command line) at
// 10,000, 30,000 and 100,000 columns, to show each is linear in the columns
// involved. Runs the real main dialog offscreen with silent message boxes.
#include <benchmark/benchmark.h>

#include "column_list_view.h"
#include "control_ids.h"
#include "header_reader.h"
#include "prompt_service.h"
#include "tabweldgui_dialog.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <string>
#include <vector>

namespace {

using tabweld::gui::CTABWELDGUIDlg;
using Panel = CTABWELDGUIDlg::Panel;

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

std::vector<std::string> titles(int64_t columns) {
    std::vector<std::string> result;
    result.reserve(static_cast<std::size_t>(columns));
    for (int64_t c = 1; c <= columns; ++c) result.push_back("column " + std::to_string(c));
    return result;
}

// A main dialog with `columns` base and master columns.
std::unique_ptr<CTABWELDGUIDlg> wideDialog(SilentPrompts& prompts, int64_t columns) {
    auto dialog = std::make_unique<CTABWELDGUIDlg>(prompts);
    dialog->takeHeader(Panel::Base, titles(columns));
    dialog->takeHeader(Panel::Master, titles(columns));
    return dialog;
}

void BM_LoadHeader(benchmark::State& state) {
    SilentPrompts prompts;
    CTABWELDGUIDlg dialog(prompts);
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> header = titles(state.range(0));
        state.ResumeTiming();
        dialog.takeHeader(Panel::Base, std::move(header));
    }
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
    SilentPrompts prompts;
    auto dialog = wideDialog(prompts, state.range(0));
    for (auto _ : state) {
        dialog->OnBaseSelectAll();
        dialog->OnBaseSelectNone();
    }
    state.SetComplexityN(state.range(0));
}

// Every base column selected: 999 become output items, the rest are
// reported as beyond what the engine takes.
void BM_AddAllToOutput(benchmark::State& state) {
    SilentPrompts prompts;
    auto dialog = wideDialog(prompts, state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        dialog->state().outputColumns.clear();
        dialog->OnBaseSelectAll();
        state.ResumeTiming();
        dialog->OnBaseToOutput();
    }
    state.SetComplexityN(state.range(0));
}

// An output list of as many items as columns, all selected and deleted.
void BM_DeleteOutputItems(benchmark::State& state) {
    SilentPrompts prompts;
    auto dialog = wideDialog(prompts, 999);
    for (auto _ : state) {
        state.PauseTiming();
        dialog->OnBaseSelectAll();
        while (static_cast<int64_t>(dialog->state().outputColumns.size()) < state.range(0))
            dialog->OnBaseToOutput();
        dialog->OnOutputSelectAll();
        state.ResumeTiming();
        dialog->OnOutputDelete();
    }
    state.SetComplexityN(state.range(0));
}

void BM_KeySetAndRelease(benchmark::State& state) {
    SilentPrompts prompts;
    auto dialog = wideDialog(prompts, state.range(0));
    auto* base = qobject_cast<tabweld::gui::ColumnListView*>(
        dialog->control(tabweld::gui::IDC_BASE_COLUMNS));
    auto* master = qobject_cast<tabweld::gui::ColumnListView*>(
        dialog->control(tabweld::gui::IDC_MASTER_COLUMNS));
    const int last = static_cast<int>(state.range(0)) - 1;
    for (auto _ : state) {
        base->setItemState(last, tabweld::gui::LVIS_SELECTED, tabweld::gui::LVIS_SELECTED);
        master->setItemState(last, tabweld::gui::LVIS_SELECTED, tabweld::gui::LVIS_SELECTED);
        dialog->OnKeySet();
        base->setItemState(last, tabweld::gui::LVIS_SELECTED, tabweld::gui::LVIS_SELECTED);
        master->setItemState(last, tabweld::gui::LVIS_SELECTED, tabweld::gui::LVIS_SELECTED);
        dialog->OnKeyClear();
    }
    state.SetComplexityN(state.range(0));
}

// The command line with as many output items as columns.
void BM_ComposeCommandLine(benchmark::State& state) {
    SilentPrompts prompts;
    auto dialog = wideDialog(prompts, 999);
    dialog->OnBaseSelectAll();
    while (static_cast<int64_t>(dialog->state().outputColumns.size()) < state.range(0))
        dialog->OnBaseToOutput();
    for (auto _ : state) dialog->OnAllBase();
    state.SetComplexityN(state.range(0));
}

void wideArguments(benchmark::internal::Benchmark* b) {
    b->Arg(10000)->Arg(30000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(
        benchmark::oN);
}

BENCHMARK(BM_LoadHeader)->Apply(wideArguments);
BENCHMARK(BM_ReadWidestHeaderFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SelectAllAndNone)->Apply(wideArguments);
BENCHMARK(BM_AddAllToOutput)->Apply(wideArguments);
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
