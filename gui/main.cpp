// CTABWELDGUIApp: the dialog program's entry point. Runs the main dialog
// modally; the program ends when the dialog closes. Nothing is saved.
#include "qt_prompt_service.h"
#include "tabweldgui_dialog.h"

#include <QApplication>

namespace tabweld::gui {

class CTABWELDGUIApp {
public:
    int InitInstance(int& argc, char** argv) {
        QApplication application(argc, argv);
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
