#include "tools_window.h"

#include "edit_menu.h"
#include "field_box.h"
#include "single_line_validator.h"
#include "ui/look.h"
#include "ui/twips.h"
#include "ui/widget_contract.h"

#include "document/level_document.h"
#include "model/level.h"
#include "model/menu_commands.h"
#include "model/navigation.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QVBoxLayout>

#include <limits>
#include <utility>

namespace grhw {
namespace {

// Client area of the window, in twips.
constexpr int kClientWidth = 3840;
constexpr int kClientHeight = 9300;

constexpr double kTextPoints = 12.0;
constexpr double kCounterPoints = 18.0;
constexpr double kOfPoints = 13.5;

struct FieldRow
{
    Field field;
    const char *label; // object name of the row's label
    int top;           // twips
};

// Top row first: Z Pos stands above X Pos.
constexpr std::array<FieldRow, 5> kFieldRows = {{
    {Field::Type, "Label3", 2760},
    {Field::Rank, "Label2", 3480},
    {Field::Team, "Label1", 4200},
    {Field::ZPos, "Label5", 4920},
    {Field::XPos, "Label4", 5640},
}};

constexpr int kFieldLabelLeft = 120;
constexpr int kFieldLabelWidth = 1005;
constexpr int kFieldBoxLeft = 1500;
constexpr int kFieldBoxWidth = 2250;
constexpr int kRowHeight = 375;

// The top of each palette row's picture, in twips, in the order of kPaletteTypes; the option
// button stands 120 twips lower.
constexpr std::array<int, 3> kPaletteRowTops = {120, 840, 1560};

// An option button answers a click anywhere on its area, not only on its mark and caption.
class PaletteOptionButton : public QRadioButton
{
public:
    using QRadioButton::QRadioButton;

protected:
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }
};

// A picture of the palette, telling of a click on it.
class PalettePicture : public QLabel
{
public:
    PalettePicture(QWidget *parent, std::function<void()> clicked)
        : QLabel(parent), clicked_(std::move(clicked))
    {
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QLabel::mouseReleaseEvent(event);
        clicked_();
    }

private:
    std::function<void()> clicked_;
};

// A command button whose caption wraps onto further lines where it is wider than the button,
// as "<-- Prev" is in its 57-pixel button.
class WrappingCaptionButton : public QPushButton
{
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        const QString caption = option.text;
        option.text.clear();
        painter.drawControl(QStyle::CE_PushButton, option);
        const QRect area = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
        painter.drawItemText(area, Qt::AlignCenter | Qt::TextWordWrap, option.palette, isEnabled(),
                             caption, QPalette::ButtonText);
    }
};

template <typename Widget> Widget *placed(Widget *widget, const char *name, const QRect &geometry)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(geometry);
    return widget;
}

// A label in the client area's text font.
QLabel *makeLabel(QWidget *client, const char *name, std::string_view caption,
                  const QRect &geometry)
{
    auto *label = placed(new QLabel(QString::fromLatin1(caption), client), name, geometry);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

ToolsWindow::ToolsWindow(LevelDocument &document, const PalettePictures &pictures,
                         FileDialogPort &dialogs, std::function<bool()> close)
    : document_(document), level_(document.level()), dialogs_(dialogs), close_(std::move(close))
{
    setObjectName(QString::fromLatin1(kToolsWindowName));
    setWindowTitle(QStringLiteral("Tools"));
    setWindowFlags(frameWithoutMaximizeButton());

    singleLine_ = new SingleLineValidator(this);
    client_ = new QWidget(this);
    client_->setObjectName(QStringLiteral("Client"));
    // Every element of the client area but the counter line's labels has the text font; they
    // take it from here, one font for all. The menus keep the desktop's font.
    client_->setFont(layoutFont(kTextPoints));
    menuBar_ = new QMenuBar(this);
    // Without a frame and, where it fits, without scroll bars, it shows the client area as the
    // window itself would.
    scrollArea_ = new QScrollArea(this);
    scrollArea_->setObjectName(QString::fromLatin1(kToolsScrollAreaName));
    scrollArea_->setFrameShape(QFrame::NoFrame);
    scrollArea_->setFocusPolicy(Qt::NoFocus);
    scrollArea_->setWidget(client_);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->setMenuBar(menuBar_);
    layout->addWidget(scrollArea_);

    buildMenus();
    buildPalette(client_, pictures);
    buildFieldLabels(client_);
    buildCounterLine(client_);
    setFocusOrder();
    for (int entry = 1; entry <= level_.highestFieldGroup(); ++entry) {
        fieldGroupCreated(entry);
    }
    showPalette();
    showCounters();

    const QRect client = twipsRect(0, 0, kClientWidth, kClientHeight);
    client_->resize(client.size());
    resize(client.width(), client.height() + menuBar()->sizeHint().height());
    optionButtons_.at(ObjectType::Player)->setFocus();

    level_.addObserver(this);
}

ToolsWindow::~ToolsWindow()
{
    level_.removeObserver(this);
}

void ToolsWindow::fitInto(const QRect &available, const QSize &frame)
{
    const int room = available.height() - frame.height();
    if (height() <= room) {
        return;
    }
    // The vertical scroll bar takes its room beside the client area, which keeps its width.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrollArea_);
    resize(client_->width() + bar, room);
}

void ToolsWindow::closeEvent(QCloseEvent *event)
{
    event->setAccepted(close_());
}

// The window offers no maximize button, but some window managers maximize it all the same; a
// maximized Tools window would cover the Map, so the request is turned back to the normal state,
// once the window has finished handling the change that maximized it.
void ToolsWindow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMaximized()) {
        QMetaObject::invokeMethod(
            this, [this] { setWindowState(windowState() & ~Qt::WindowMaximized); },
            Qt::QueuedConnection);
    }
}

// --- Building the window ---------------------------------------------------------------------

void ToolsWindow::buildMenus()
{
    struct Item
    {
        const char *name;
        const char *caption;
        std::function<void()> command;
    };
    const auto addMenu = [this](const char *caption, std::initializer_list<Item> items) {
        QMenu *menu = menuBar()->addMenu(QString::fromLatin1(caption));
        menu->setObjectName(QString::fromLatin1(caption));
        for (const Item &item : items) {
            QAction *action = menu->addAction(QString::fromLatin1(item.caption));
            action->setObjectName(QString::fromLatin1(item.name));
            connect(action, &QAction::triggered, this, item.command);
        }
        return menu;
    };
    QMenu *fileMenu =
        addMenu("File", {
                            {kNewMenuItemName, "New", [this] { document_.newLevel(); }},
                            {kSaveMenuItemName, "Save", [this] { document_.save(dialogs_); }},
                            {kOpenMenuItemName, "Open", [this] { document_.open(dialogs_); }},
                            {kCloseMenuItemName, "Close", [this] { close_(); }},
                        });
    closeItem_ = fileMenu->actions().back();
    new EditMenu(menuBar(), document_);
    // The View menu comes in before Help, from the Map window's side.
    helpMenu_ = addMenu("Help",
                        {
                            {kAboutMenuItemName, "About", [this] { document_.interact(showAbout); }},
                            {kHelpMenuItemName, "Help Me!",
                             [this] { document_.interact(showHelp); }},
                        })
                    ->menuAction();
}

void ToolsWindow::buildPalette(QWidget *client, const PalettePictures &pictures)
{
    options_ = new QButtonGroup(this);
    options_->setExclusive(true);
    for (std::size_t i = 0; i < kPaletteTypes.size(); ++i) {
        const ObjectType type = kPaletteTypes[i];
        const int index = static_cast<int>(i) + 1;
        const int top = kPaletteRowTops[i];

        // A picture only shows; clicking it selects nothing, but is an action all the same, so
        // it ends a run of keystrokes. It has the markers' size.
        auto *image = new PalettePicture(client, [this] { document_.interact(); });
        image->setObjectName(pictureName(index));
        image->setGeometry(
            twipsRect(120, top, static_cast<int>(kMarkerWidth), static_cast<int>(kMarkerHeight)));
        image->setPixmap(pictures.picture(type));
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);

        addPaletteOption(client, type, index, top);
    }

    auto *divider = placed(new QFrame(client), "Frame1", twipsRect(120, 2400, 3495, 135));
    divider->setFrameShape(QFrame::HLine);
    divider->setFrameShadow(QFrame::Sunken);
}

void ToolsWindow::addPaletteOption(QWidget *client, ObjectType option, int index, int top)
{
    auto *button = new PaletteOptionButton(QString::fromLatin1(typeName(option)), client);
    button->setObjectName(optionName(option));
    button->setGeometry(twipsRect(840, top + 120, 2775, 375));
    options_->addButton(button, index);
    optionButtons_[option] = button;
    // The model decides: a refused choice is put back by showPalette().
    connect(button, &QAbstractButton::clicked, this, [this, option] {
        document_.interact([option](Level &level) { level.userSelectsOption(option); });
        showPalette();
    });
}

void ToolsWindow::buildFieldLabels(QWidget *client)
{
    for (const FieldRow &row : kFieldRows) {
        makeLabel(client, row.label, fieldLabel(row.field),
                  twipsRect(kFieldLabelLeft, row.top, kFieldLabelWidth, kRowHeight));
    }
}

void ToolsWindow::buildCounterLine(QWidget *client)
{
    QPushButton *prev = placed(new WrappingCaptionButton(QStringLiteral("<-- Prev"), client),
                               kPrevButtonName, twipsRect(120, 6960, 855, 735));
    QPushButton *next = placed(new WrappingCaptionButton(QStringLiteral("--> Next"), client),
                               kNextButtonName, twipsRect(2880, 6960, 855, 735));
    for (QPushButton *button : {prev, next}) {
        button->setAutoDefault(false);
    }
    connect(prev, &QPushButton::clicked, this, [this] { document_.prev(); });
    connect(next, &QPushButton::clicked, this, [this] { document_.next(); });
    prevButton_ = prev;
    nextButton_ = next;

    // A counter of three digits ("100" of an opened level) is wider at 18 pt than the layout's
    // 495 twips, so each counter takes the free space beside it on the line: Obj runs on to just
    // before "of"; NumOFObj has little room before "--> Next", so it reaches back towards "of"
    // and centres its number.
    const QFont counterFont = layoutFont(kCounterPoints); // one for both counters
    currentEntry_ = makeLabel(client, kCurrentEntryLabelName, "", twipsRect(1080, 7080, 705, 495));
    currentEntry_->setFont(counterFont);
    makeLabel(client, "Label6", "of", twipsRect(1800, 7200, 255, 375))
        ->setFont(layoutFont(kOfPoints));
    entryCount_ = makeLabel(client, kEntryCountLabelName, "", twipsRect(2115, 7080, 750, 495));
    entryCount_->setFont(counterFont);
    entryCount_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}

// The palette, then "--> Next" and "<-- Prev"; each group's boxes take their place between the
// palette and "--> Next" as they are made.
void ToolsWindow::setFocusOrder()
{
    QWidget *previous = nullptr;
    const auto chain = [&previous](QWidget *widget) {
        if (previous != nullptr) {
            setTabOrder(previous, widget);
        }
        previous = widget;
    };
    for (const ObjectType type : kPaletteTypes) {
        chain(optionButtons_.at(type));
    }
    chain(nextButton_);
    chain(prevButton_);
}

// --- Field groups ----------------------------------------------------------------------------

ToolsWindow::FieldBoxes &ToolsWindow::makeFieldBoxes(int entry)
{
    FieldBoxes &boxes = fieldBoxes_[entry];
    for (const FieldRow &row : kFieldRows) {
        auto *box = new FieldBox(client_);
        box->setObjectName(fieldBoxName(row.field, entry));
        box->setGeometry(twipsRect(kFieldBoxLeft, row.top, kFieldBoxWidth, kRowHeight));
        // A field holds whatever it is given, however long, on one line.
        box->setMaxLength(std::numeric_limits<int>::max());
        box->setValidator(singleLine_);
        const Field field = row.field;
        // Every single edit is one change of the field's text; edits in a row make one step.
        connect(box, &QLineEdit::textEdited, this, [this, entry, field](const QString &text) {
            document_.editField(entry, field, text.toStdString());
        });
        boxes[fieldIndex(field)] = box;
    }
    return boxes;
}

// A group's boxes come after those of the nearest lower group that has boxes, so the groups
// keep their numbers' order between the palette and "--> Next".
void ToolsWindow::placeInFocusOrder(int entry, const FieldBoxes &boxes)
{
    const auto at = fieldBoxes_.find(entry);
    QWidget *previous = optionButtons_.at(kPaletteTypes.back());
    if (at != fieldBoxes_.begin()) {
        previous = std::prev(at)->second[fieldIndex(kFieldRows.back().field)];
    }
    for (const FieldRow &row : kFieldRows) {
        QWidget *box = boxes[fieldIndex(row.field)];
        setTabOrder(previous, box);
        previous = box;
    }
}

void ToolsWindow::createFieldBoxes(int entry)
{
    const FieldBoxes &boxes = makeFieldBoxes(entry);
    for (const Field field : kFieldsInFileOrder) {
        showFieldTextOf(entry, field);
    }
    placeInFocusOrder(entry, boxes);
    showFieldGroupState(entry);
}

void ToolsWindow::showFieldTextOf(int entry, Field field)
{
    const auto found = fieldBoxes_.find(entry);
    if (found == fieldBoxes_.end()) {
        return;
    }
    QLineEdit *box = found->second[fieldIndex(field)];
    const QString text = QString::fromStdString(level_.field(entry, field));
    // A box the user just typed into already holds the text; leave its cursor alone.
    if (box->text() != text) {
        box->setText(text);
    }
}

void ToolsWindow::showFieldGroupState(int entry)
{
    const FieldGroup *group = level_.fieldGroup(entry);
    const auto found = fieldBoxes_.find(entry);
    if (group == nullptr || found == fieldBoxes_.end()) {
        return;
    }
    for (const FieldRow &row : kFieldRows) {
        found->second[fieldIndex(row.field)]->setVisible(group->shown);
    }
}

void ToolsWindow::fieldGroupCreated(int entry)
{
    const FieldGroup *group = level_.fieldGroup(entry);
    if (group != nullptr && group->shown && fieldBoxes_.count(entry) == 0) {
        createFieldBoxes(entry);
    }
}

void ToolsWindow::fieldGroupDestroyed(int entry)
{
    const auto found = fieldBoxes_.find(entry);
    if (found == fieldBoxes_.end()) {
        return;
    }
    for (QLineEdit *box : found->second) {
        delete box;
    }
    fieldBoxes_.erase(found);
}

void ToolsWindow::fieldGroupShownChanged(int entry)
{
    if (fieldBoxes_.count(entry) == 0) {
        fieldGroupCreated(entry); // makes the boxes of a group shown for the first time
        return;
    }
    showFieldGroupState(entry);
}

void ToolsWindow::fieldTextChanged(int entry, Field field)
{
    showFieldTextOf(entry, field);
}

// --- Counters and palette --------------------------------------------------------------------

void ToolsWindow::showCounters()
{
    currentEntry_->setText(QString::fromStdString(level_.counterCaption(Counter::CurrentEntry)));
    entryCount_->setText(QString::fromStdString(level_.counterCaption(Counter::EntryCount)));
}

void ToolsWindow::counterChanged(Counter /*counter*/)
{
    showCounters();
}

void ToolsWindow::showPalette()
{
    optionButtons_.at(ObjectType::Player)->setEnabled(level_.isPlayerOptionEnabled());
    const auto selected = optionButtons_.find(level_.selectedOption());
    if (selected != optionButtons_.end()) {
        selected->second->setChecked(true);
        return;
    }
    // No option selected: an exclusive group cannot show that, so lift the rule for a moment.
    options_->setExclusive(false);
    for (const auto &[option, button] : optionButtons_) {
        button->setChecked(false);
    }
    options_->setExclusive(true);
}

void ToolsWindow::paletteChanged()
{
    showPalette();
}

} // namespace grhw
