// CTABWELDGUIApp: the dialog program's entry point. Loads Qt's own
// translations for the user's locale (standard buttons, file dialog
// texts), names the program for its settings (the folder last browsed),
// and runs the main dialog modally; the program ends when it closes.
#include "qt_prompt_service.h"
#include "qt_translations.h"
#include "tabweldgui_dialog.h"

#include <QApplication>

namespace tabweld::gui {

class CTABWELDGUIApp {
public:
    int InitInstance(int& argc, char** argv) {
        QApplication application(argc, argv);
        QCoreApplication::setOrganizationName(QStringLiteral("TABWELD"));
        QCoreApplication::setApplicationName(QStringLiteral("TABWELDGUI"));
        installQtTranslations(QLocale());
        QtPromptService prompts;
        CTABWELDGUIDlg dialog(prompts);
        dialog.exec();
        return 0;
    }
};

}  // namespace tabweld::gui

int main(int argc, char** argv) {
    tabweld::gui::CTABWELDGUIApp app;
    return app.InitInstance(argc, argv);
}
