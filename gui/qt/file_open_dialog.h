// FileOpenDialog: the file-open dialog of the browse buttons. Lists every
// entry of a directory straight from the file system, whatever bytes its
// name is made of, shows each name decoded, and hands back the chosen
// file's own bytes. Accepts the name of a file that does not exist yet.
#pragma once

#include <QDialog>

#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace tabweld::gui {

class FileOpenDialog : public QDialog {
    Q_OBJECT
public:
    // `directory`: the bytes of the folder shown first (the current one
    // when empty or unreadable).
    FileOpenDialog(QWidget* parent, const QString& filter, const std::string& directory);

    // The chosen file's path (bytes), after the dialog was accepted.
    const std::string& selectedPath() const { return selected_; }
    // The folder shown (bytes, ending in a slash).
    const std::string& directory() const { return directory_; }
    // Shows the folder at `path` (bytes); false when it cannot be read.
    bool enterDirectory(const std::string& path);

public slots:
    void accept() override;

private:
    void goUp();
    void entryActivated(QListWidgetItem* item);
    void entryChosen(QListWidgetItem* item);

    QLabel* location_;
    QPushButton* up_;
    QListWidget* entries_;
    QLineEdit* name_;
    QComboBox* filter_;
    std::string directory_;
    std::string selected_;
    // The entry last picked in the list, and the text it put in the name box.
    std::string pickedName_;
    QString pickedShown_;
};

}  // namespace tabweld::gui
