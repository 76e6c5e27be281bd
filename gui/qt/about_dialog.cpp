// CAboutDlg: the About box, built from its template. OK and Escape close it.
#include "about_dialog.h"

#include "application_icon.h"
#include "dialog_template.h"

namespace tabweld::gui {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    buildDialog(*this, aboutDialogTemplate, applicationIcon());
}

}  // namespace tabweld::gui
