#pragma once

// A panel of the row below the map (the Problems, Levels and History panels). It makes its
// contents (an item view, its buttons) only when it is first shown or its contents first read:
// an item view is not free to make, and most starts of the editor show no panel at all.

#include <QWidget>

namespace grhw {

class MapPanel : public QWidget
{
    Q_OBJECT

public:
    using QWidget::QWidget;

    void setVisible(bool visible) override;
    // The contents, made now if they were not yet (the contract's kMakePanelContentsMethod).
    Q_INVOKABLE void ensureContents();

protected:
    void showEvent(QShowEvent *event) override;

    // Makes the contents as children of the panel and ends with placeContents.
    virtual void makeContents() = 0;
    // The contents just made show with the panel (made while it shows, they would stay hidden),
    // and `focusTaker`, the one that takes the keyboard focus, becomes the panel's focus proxy
    // and stands in the window's focus order after the focus takers of the panels before it,
    // as the panels stand, not at the end where a widget made later goes.
    void placeContents(QWidget &focusTaker);

private:
    bool made_ = false;
};

} // namespace grhw
