#pragma once

// One marker of the map (an element of Object): the picture of its entry at its position. It
// keeps the model's values as the model holds them in its dynamic properties (the keys in
// ui/widget_contract.h); its geometry is those values rounded to pixels.

#include "model/entry.h"

#include <QLabel>

namespace grhw {

class MarkerWidget : public QLabel
{
    Q_OBJECT

public:
    MarkerWidget(int entry, QWidget *parent);

    int entry() const { return entry_; }
    void showMarker(const Marker &marker);

signals:
    // A left click on the marker. Other buttons over it do nothing, and the map does not see them.
    void clicked(int entry);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int entry_;
    ObjectType shownPicture_ = ObjectType::None;
};

} // namespace grhw
