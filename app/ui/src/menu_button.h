// The drop-down button of the main window's Model, Media and Type choices:
// a white field with a 2-pixel frame, the checked item's text (shortened
// with "..." and a tooltip when it does not fit) and a down-pointing
// triangle; a press opens its popup menu below its left edge. The menu's
// first item is widened with blanks to the button's width. Choosing an item
// only reports its command: the window decides and sets the menu again.
#pragma once

#include <QAbstractButton>
#include <vector>

class QMenu;

namespace tqx::ui {

struct MenuButtonItem {
    bool separator = false;
    int command = 0;
    QString text;
    bool padToButton = false;
};

class CMenuButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit CMenuButton(int controlId, QWidget* parent = nullptr);

    // The menu's items, the checked command and the caption to show.
    void SetMenu(const std::vector<MenuButtonItem>& items, int checkedCommand, const QString& caption);

    QMenu* Menu() const { return menu_; }
    // What the button draws: the caption as it fits.
    const QString& ShownCaption() const { return shown_; }

    QSize sizeHint() const override;

signals:
    void commandChosen(int command);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OpenMenu();
    void FitCaption();

    QMenu* menu_;
    QString caption_;
    QString shown_;
};

}  // namespace tqx::ui
