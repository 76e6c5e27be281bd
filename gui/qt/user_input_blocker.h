// UserInputBlocker: while it lives, every window of the program ignores
// the user's mouse, keyboard, wheel, touch and drops, except the windows
// allowed; painting and timers go on.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <vector>

namespace tabweld::gui {

class UserInputBlocker : public QObject {
public:
    UserInputBlocker();
    ~UserInputBlocker() override;

    // Lets `window` and its children take input.
    void allow(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::vector<QPointer<QWidget>> allowed_;
};

}  // namespace tabweld::gui
