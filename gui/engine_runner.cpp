// Running the engine as a child process and collecting its output.
#include "engine_runner.h"

#include "display_text.h"

#include <QEventLoop>
#include <QProcess>

namespace tabweld::gui {

EngineRun runEngine(const std::string& programPath, const std::vector<std::string>& arguments) {
    QProcess process;
    QStringList list;
    for (const std::string& argument : arguments) list.append(pathText(argument));
    process.setProgram(pathText(programPath));
    process.setArguments(list);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());

    EngineRun run;
    auto collect = [&] {
        const QByteArray bytes = process.readAllStandardOutput();
        run.output.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    };
    QObject::connect(&process, &QProcess::readyReadStandardOutput, collect);

    process.start();
    if (!process.waitForStarted(-1)) return run;
    run.started = true;

    QEventLoop loop;
    QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
    if (process.state() != QProcess::NotRunning)
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    collect();
    return run;
}

}  // namespace tabweld::gui
