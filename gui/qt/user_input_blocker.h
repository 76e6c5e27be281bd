// UserInputBlocker: while it lives, every window of the program ignores
// the user's mouse, keyboard, wheel, touch and drops, except the windows
// allowed and a modal window opened above `blocked` (a message the program
// shows meanwhile must be answerable); painting and timers go on.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace tabweld::gui {

class UserInputBlocker : public QObject {
public:
    // `blocked`: the program's main window, itself run modally.
    explicit UserInputBlocker(const QWidget* blocked);
    ~UserInputBlocker() override;

    // Lets `window` and its children take input.
    void allow(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget* blocked_;
    std::vector<QPointer<QWidget>> allowed_;
};

}  // namespace tabweld::gui
