// CAboutDlg: the About box, built from its template.
#pragma once

#include <QDialog>

namespace tabweld::gui {

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

}  // namespace tabweld::gui
