// FileOpenDialog: a file-open dialog over the file system's own names.
#include "file_open_dialog.h"

#include "display_text.h"
#include "file_system.h"
#include "path_names.h"
#include "qt_texts.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace tabweld::gui {

namespace {

// Lets the user walk through folders and pick or type a file name, keeping names as raw bytes
// beside the text shown for them. Moves between folders go through enterDirectory, which refills
// the list and forgets the last pick. Choosing an entry records its bytes and puts its text in the
// name box; accept then compares the two to decide whether the bytes or the typed text make the
// path. The dialog closes only with a path that is not a folder.
constexpr int nameRole = Qt::UserRole;
constexpr int directoryRole = Qt::UserRole + 1;

bool isDirectory(const std::string& path) { return pathKind(path) == PathKind::Directory; }

std::string currentDirectory() {
    const QByteArray bytes = QFile::encodeName(QDir::currentPath());
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

// `path` without "." parts, ".." applied and exactly one slash at its end.
std::string cleanDirectory(const std::string& path) {
    // Works on the text alone, without resolving symbolic links: "/a/./b//../c" leaves the parts a
    // and c and gives "/a/c/". An empty path gives "/".
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        const std::string part = path.substr(start, slash - start);
        if (part == "..") {
            // A ".." at the root is dropped, so the result never climbs above "/".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = slash + 1;
    }
    std::string clean = "/";
    for (const std::string& part : parts) clean += part + '/';
    return clean;
}

}  // namespace

FileOpenDialog::FileOpenDialog(QWidget* parent, const QString& filter,
                               const std::string& directory)
    : QDialog(parent),
      location_(new QLabel(this)),
      up_(new QPushButton(qtText(DialogText::FolderUp), this)),
      entries_(new QListWidget(this)),
      name_(new QLineEdit(this)),
      filter_(new QComboBox(this)) {
    setWindowTitle(qtText(DialogText::FileDialogCaption));
    setSizeGripEnabled(true);
    location_->setTextFormat(Qt::PlainText);
    location_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    up_->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    // Keeps Enter from pressing this button in place of Open.
    up_->setAutoDefault(false);
    filter_->addItem(filter);
    entries_->setUniformItemSizes(true);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Open | QDialogButtonBox::Cancel, this);
    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel(qtText(DialogText::FolderLabel), this), 0, 0);
    layout->addWidget(location_, 0, 1);
    layout->addWidget(up_, 0, 2);
    layout->addWidget(entries_, 1, 0, 1, 3);
    layout->addWidget(new QLabel(qtText(DialogText::FileNameLabel), this), 2, 0);
    layout->addWidget(name_, 2, 1, 1, 2);
    layout->addWidget(new QLabel(qtText(DialogText::FileTypeLabel), this), 3, 0);
    layout->addWidget(filter_, 3, 1, 1, 2);
    layout->addWidget(buttons, 4, 0, 1, 3);
    layout->setColumnStretch(1, 1);
    resize(560, 400);

    connect(buttons, &QDialogButtonBox::accepted, this, &FileOpenDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &FileOpenDialog::reject);
    connect(up_, &QPushButton::clicked, this, &FileOpenDialog::goUp);
    connect(entries_, &QListWidget::itemActivated, this, &FileOpenDialog::entryActivated);
    // Clearing the list can report a null current item, which entryChosen ignores.
    connect(entries_, &QListWidget::currentItemChanged, this,
            [this](QListWidgetItem* item) { entryChosen(item); });

    if (directory.empty() || !enterDirectory(directory)) enterDirectory(currentDirectory());
    name_->setFocus();
}

// A relative path starts from the process's current directory, not from the folder shown. The
// folder is checked before any member or widget changes, so a false return leaves the dialog as it
// was.
bool FileOpenDialog::enterDirectory(const std::string& path) {
    const std::string absolute = path.empty() || path.front() != '/'
                                     ? currentDirectory() + '/' + path
                                     : path;
    const std::string clean = cleanDirectory(absolute);
    if (!isOpenableDirectory(clean)) return false;
    std::vector<DirectoryEntry> found = listDirectory(clean);
    // Folders first, then files, each in the order of their shown names.
    std::vector<std::pair<QString, DirectoryEntry>> shown;
    shown.reserve(found.size());
    for (DirectoryEntry& entry : found)
        shown.emplace_back(qtText(displayText(entry.name)), std::move(entry));
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
        if (a.second.directory != b.second.directory) return a.second.directory;
        const int order = QString::localeAwareCompare(a.first, b.first);
        // Different byte names can have the same shown text; comparing the bytes then gives them a
        // fixed order.
        return order != 0 ? order < 0 : a.second.name < b.second.name;
    });

    directory_ = clean;
    location_->setText(qtText(displayPath(directory_)));
    up_->setEnabled(directory_ != "/");
    entries_->clear();
    const QIcon folderIcon = style()->standardIcon(QStyle::SP_DirIcon);
    const QIcon fileIcon = style()->standardIcon(QStyle::SP_FileIcon);
    for (const auto& [text, entry] : shown) {
        auto* item = new QListWidgetItem(entry.directory ? folderIcon : fileIcon, text, entries_);
        // The bytes travel with the item because the shown text may not convert back to them.
        item->setData(nameRole, QByteArray(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
        item->setData(directoryRole, entry.directory);
    }
    // A pick belongs to the folder it was made in; kept, its bytes could be joined to the new
    // folder's path.
    pickedName_.clear();
    pickedShown_.clear();
    return true;
}

// directory_ ends in a slash, so "/a/b/" becomes "/a/b/.." and is cleaned to "/a/".
void FileOpenDialog::goUp() { enterDirectory(directory_ + ".."); }

void FileOpenDialog::entryChosen(QListWidgetItem* item) {
    // Passing over a folder leaves the name box and the last file picked as they were.
    if (!item || item->data(directoryRole).toBool()) return;
    const QByteArray name = item->data(nameRole).toByteArray();
    pickedName_.assign(name.constData(), static_cast<std::size_t>(name.size()));
    pickedShown_ = item->text();
    name_->setText(pickedShown_);
}

void FileOpenDialog::entryActivated(QListWidgetItem* item) {
    if (!item) return;
    const QByteArray name = item->data(nameRole).toByteArray();
    // Copied out first, since enterDirectory clears the list and deletes the item.
    const std::string bytes(name.constData(), static_cast<std::size_t>(name.size()));
    if (item->data(directoryRole).toBool()) {
        enterDirectory(directory_ + bytes);
        return;
    }
    // Chosen again because the name box may have been edited since this item became current, and
    // accept reads the box.
    entryChosen(item);
    accept();
}

// The name box names the file: the entry picked in the list as its own
// bytes, or a typed name (relative to the folder shown, or absolute). A
// name that leads to a folder opens that folder instead.
void FileOpenDialog::accept() {
    const QString typed = name_->text();
    if (typed.isEmpty()) {
        // Open with a folder picked in the list and no name: into the folder.
        if (QListWidgetItem* item = entries_->currentItem();
            item && item->data(directoryRole).toBool())
            entryActivated(item);
        return;
    }
    std::string path;
    // The picked bytes count only while the box still holds their text. Of two files shown alike,
    // this opens the one picked; after an edit the text is taken as typed.
    if (!pickedName_.empty() && typed == pickedShown_) {
        path = directory_ + pickedName_;
    } else {
        path = typedPathBytes(utf8Text(typed), directory_);
    }
    if (isDirectory(path)) {
        // The name is cleared only once the folder has opened; on failure it stays for the user to
        // correct.
        if (enterDirectory(path)) name_->clear();
        return;
    }
    // Set before the base class closes the dialog, so that code run by its accepted signal already
    // finds the path. Whether the file exists is not checked here.
    selected_ = path;
    QDialog::accept();
}

}  // namespace tabweld::gui
