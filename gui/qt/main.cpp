// CTABWELDGUIApp: the dialog program's entry point. Loads Qt's own
// translations for the user's locale (standard buttons, file dialog texts),
// names the program for its settings (the folder last browsed), and runs
// the main dialog modally; the program ends when it closes, also when it is
// asked to end from outside (SIGTERM, SIGHUP, SIGINT). When the display goes
// (the X connection breaks, as at a logout), the X library ends the program
// on the spot: a run still on is stopped then, on the way out.
#include "qt_prompt_service.h"
#include "qt_translations.h"
#include "settings_folder_store.h"
#include "tabweldgui_dialog.h"
#include "termination_signals.h"

#include <QApplication>

#include <cstdlib>

namespace tabweld::gui {

namespace {

// The dialog while it runs, for the way out of a program that ends on the
// spot (exit(), which unwinds no stack).
CTABWELDGUIDlg* shownDialog = nullptr;

void endRunOnExit() {
    if (shownDialog) shownDialog->controller().OnProgramEnding();
}

}  // namespace

class CTABWELDGUIApp {
public:
    int InitInstance(int& argc, char** argv) {
        QApplication application(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("TABWELD"));
        QCoreApplication::setApplicationName(QStringLiteral("TABWELDGUI"));
        installQtTranslations();
        QtPromptService prompts;
        SettingsFolderStore folders;
        CTABWELDGUIDlg dialog(prompts, folders);
        TerminationSignals stopSignals;
        QObject::connect(&stopSignals, &TerminationSignals::received, &dialog,
                         &CTABWELDGUIDlg::endSession);
        shownDialog = &dialog;
        std::atexit(endRunOnExit);
        dialog.exec();
        shownDialog = nullptr;
        return 0;
    }
};

}  // namespace tabweld::gui

int main(int argc, char** argv) {
    tabweld::gui::CTABWELDGUIApp app;
    return app.InitInstance(argc, argv);
}
