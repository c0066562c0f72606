#include "toolswindow/tools_window.h"

#include "render/palette_pictures.h"
#include "render/twips.h"
#include "toolswindow/edit_menu.h"
#include "toolswindow/field_box.h"
#include "toolswindow/open_recent_menu.h"
#include "toolswindow/single_line_validator.h"
#include "ui/accessibility.h"
#include "ui/look.h"
#include "ui/menu_items.h"
#include "ui/widget_contract.h"

#include "document/level_document.h"
#include "model/level.h"
#include "model/menu_commands.h"
#include "model/navigation.h"

#include <QAction>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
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

#include <algorithm>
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

// What a field box holds, for a screen reader: "X position of entry 3 in map units, ...".
QString fieldDescription(Field field, int entry)
{
    const QString what = [field] {
        switch (field) {
        case Field::Type:
            return QStringLiteral("Type of entry %1: 1 the Player, 2 a gunner, 3 a bunker");
        case Field::Rank:
            return QStringLiteral("Rank of entry %1");
        case Field::Team:
            return QStringLiteral("Team of entry %1");
        case Field::XPos:
            return QStringLiteral("X position of entry %1 in map units, from the map's left edge");
        case Field::ZPos:
            return QStringLiteral(
                "Z position of entry %1 in map units, up from the map's bottom edge");
        }
        return QString();
    }();
    return what.arg(entry);
}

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
                         FileDialogPort &dialogs, RecentFiles &recentFiles,
                         std::function<bool()> close)
    : document_(document), level_(document.level()), dialogs_(dialogs), close_(std::move(close))
{
    // Before anything tells a screen reader of this window, or of the Map window made next.
    presentEditorWindowsAsWindows();
    setObjectName(QString::fromLatin1(kToolsWindowName));
    setWindowTitle(QStringLiteral("Tools"));
    setWindowFlags(frameWithoutMaximizeButton());
    setAccessibleDescription(
        QStringLiteral("The palette, the current entry's fields and the entry counter"));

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

    buildMenus(recentFiles);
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
    // The window shrinks no further than shows all the client area holds, but on a screen too
    // low for it (fitInto) it may be smaller, and its client area scrolls.
    client_->setMinimumSize(client.size());
    const QSize whole(client.width(), client.height() + menuBar()->sizeHint().height());
    setMinimumSize(whole);
    resize(whole);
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
    setMinimumSize(std::min(minimumWidth(), client_->width() + bar), room);
    resize(client_->width() + bar, room);
}

bool ToolsWindow::focusField(int entry, Field field)
{
    const auto found = fieldBoxes_.find(entry);
    if (found == fieldBoxes_.end() || found->second[fieldIndex(field)]->isHidden()) {
        return false;
    }
    QLineEdit *box = found->second[fieldIndex(field)];
    activateWindow();
    scrollArea_->ensureWidgetVisible(box);
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
    return true;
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

void ToolsWindow::buildMenus(RecentFiles &recentFiles)
{
    struct Item
    {
        const char *name;
        const char *caption;
        char key;
        QKeySequence shortcut;
        std::function<void()> command;
    };
    const auto addItems = [this](QMenu *menu, std::initializer_list<Item> items) {
        for (const Item &item : items) {
            QAction *action = addMenuItem(menu, item.name, item.caption, item.key);
            if (!item.shortcut.isEmpty()) {
                setApplicationShortcuts(action, {item.shortcut});
            }
            connect(action, &QAction::triggered, this, item.command);
        }
        return menu;
    };
    QMenu *file = addMenu(menuBar(), "File", "File", 'F');
    addItems(file, {
                       {kNewMenuItemName, "New", 'N', QKeySequence(Qt::CTRL | Qt::Key_N),
                        [this] { document_.newLevel(); }},
                       {kSaveMenuItemName, "Save", 'S', QKeySequence(Qt::CTRL | Qt::Key_S),
                        [this] { document_.save(dialogs_); }},
                       {kOpenMenuItemName, "Open", 'O', QKeySequence(Qt::CTRL | Qt::Key_O),
                        [this] { document_.open(dialogs_); }},
                   });
    new OpenRecentMenu(file, document_, recentFiles);
    addItems(file, {{kCloseMenuItemName, "Close", 'C', QKeySequence(Qt::CTRL | Qt::Key_Q),
                     [this] { close_(); }}});
    closeItem_ = file->actions().back();
    new EditMenu(menuBar(), document_);
    // The View menu comes in before Help, from the Map window's side.
    QMenu *help = addMenu(menuBar(), "Help", "Help", 'H');
    helpMenu_ = help->menuAction();
    addItems(help, {
                       {kAboutMenuItemName, "About", 'A', QKeySequence(),
                        [this] { document_.interact(showAbout); }},
                       {kHelpMenuItemName, "Help Me!", 'H', QKeySequence(Qt::Key_F1),
                        [this] { document_.interact(showHelp); }},
                   });

    // F10 opens the first menu from either window, as on other desktops; Alt and a menu's
    // access key open that menu while the Tools window is active.
    auto *enterMenuBar = new QAction(this);
    enterMenuBar->setObjectName(QString::fromLatin1(kEnterMenuBarActionName));
    setApplicationShortcuts(enterMenuBar, {QKeySequence(Qt::Key_F10)});
    connect(enterMenuBar, &QAction::triggered, this, &ToolsWindow::enterMenuBar);
    addAction(enterMenuBar);
}

// From the Map window the Tools window is activated first, and its menu opened once it is
// active: a menu opened in a window not yet active would hand the keyboard back to no widget
// when it closes. A window manager that does not activate it within a second leaves it be.
void ToolsWindow::enterMenuBar()
{
    if (isActiveWindow()) {
        menuBar()->setActiveAction(menuBar()->actions().constFirst());
        return;
    }
    menuBarOnActivation_ = QDeadlineTimer(1000);
    raise();
    activateWindow();
}

bool ToolsWindow::event(QEvent *event)
{
    if (event->type() == QEvent::WindowActivate && !menuBarOnActivation_.hasExpired()) {
        menuBarOnActivation_ = QDeadlineTimer(0);
        QMetaObject::invokeMethod(this, &ToolsWindow::enterMenuBar, Qt::QueuedConnection);
    }
    return QWidget::event(event);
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
        const QString typeCaption = QString::fromLatin1(typeName(type));
        describeForScreenReaders(
            image, typeCaption + QStringLiteral(" picture"),
            QStringLiteral("How a %1 marker looks on the map").arg(typeCaption));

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
    describeForScreenReaders(button, button->text(),
                             QStringLiteral("Palette: a left click on the map places %1")
                                 .arg(option == ObjectType::Player
                                          ? QStringLiteral("the Player")
                                          : QStringLiteral("a ") + button->text().toLower()));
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
    // Their captions' arrows say nothing spoken.
    describeForScreenReaders(
        prev, QStringLiteral("Previous entry"),
        QStringLiteral("Shows the fields of the entry before the current one"));
    describeForScreenReaders(next, QStringLiteral("Next entry"),
                             QStringLiteral("Shows the fields of the entry after the current one"));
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
    currentEntry_->setAccessibleDescription(
        QStringLiteral("The entry whose fields are shown; Next entry and Previous entry step "
                       "through the entries"));
    entryCount_->setAccessibleDescription(QStringLiteral("How many entries the level holds"));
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

ToolsWindow::FieldBoxes ToolsWindow::makeFieldBoxes()
{
    FieldBoxes boxes{};
    for (const FieldRow &row : kFieldRows) {
        auto *box = new FieldBox(client_);
        box->setGeometry(twipsRect(kFieldBoxLeft, row.top, kFieldBoxWidth, kRowHeight));
        // A field holds whatever it is given, however long, on one line.
        box->setMaxLength(std::numeric_limits<int>::max());
        box->setValidator(singleLine_);
        boxes[fieldIndex(row.field)] = box;
    }
    return boxes;
}

// Boxes nobody sees: those of a destroyed group first, else those of a hidden group, which then
// has none, as a group never shown has none.
std::optional<ToolsWindow::FieldBoxes> ToolsWindow::takeUnseenFieldBoxes(int entry)
{
    const auto showTextsFromTheirStart = [](const FieldBoxes &boxes) {
        return std::none_of(boxes.begin(), boxes.end(),
                            [](const FieldBox *box) { return box->mayShowScrolledText(); });
    };
    for (auto spare = spareFieldBoxes_.begin(); spare != spareFieldBoxes_.end(); ++spare) {
        if (showTextsFromTheirStart(*spare)) {
            const FieldBoxes boxes = *spare;
            spareFieldBoxes_.erase(spare);
            return boxes;
        }
    }
    // The box the window gives the focus back to when it is next active stays where it is: a
    // hidden one passes it on to the first box shown after it.
    const auto holdsTheWindowsFocus = [this](const FieldBoxes &boxes) {
        return std::find(boxes.begin(), boxes.end(), focusWidget()) != boxes.end();
    };
    for (auto group = fieldBoxes_.begin(); group != fieldBoxes_.end(); ++group) {
        if (group->first != entry && group->second[0]->isHidden() &&
            showTextsFromTheirStart(group->second) && !holdsTheWindowsFocus(group->second)) {
            const FieldBoxes boxes = group->second;
            fieldBoxes_.erase(group);
            return boxes;
        }
    }
    return std::nullopt;
}

// A group's boxes are its own by their names, their descriptions and their edits. Boxes taken
// over leave their past behind: a line edit defers some of its work to the event loop (on a
// window's activation it drops the selection of a box without focus), which would otherwise
// act on the group they now show.
void ToolsWindow::giveFieldBoxes(int entry, const FieldBoxes &boxes)
{
    for (const Field field : kFieldsInFileOrder) {
        FieldBox *box = boxes[fieldIndex(field)];
        QCoreApplication::removePostedEvents(box, QEvent::MetaCall);
        box->setObjectName(fieldBoxName(field, entry));
        box->setFocusPolicy(Qt::StrongFocus);
        describeForScreenReaders(box, QString::fromLatin1(fieldLabel(field)),
                                 fieldDescription(field, entry));
        // Every single edit is one change of the field's text; edits in a row make one step.
        disconnect(box, &QLineEdit::textEdited, this, nullptr);
        connect(box, &QLineEdit::textEdited, this, [this, entry, field](const QString &text) {
            document_.editField(entry, field, text.toStdString());
        });
    }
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

// Making five line edits costs several times more than giving a group the boxes of one nobody
// sees, so a window makes no more sets of boxes than it has shown groups at once.
void ToolsWindow::createFieldBoxes(int entry)
{
    const std::optional<FieldBoxes> unseen = takeUnseenFieldBoxes(entry);
    const FieldBoxes boxes = unseen ? *unseen : makeFieldBoxes();
    fieldBoxes_[entry] = boxes;
    giveFieldBoxes(entry, boxes);
    for (const Field field : kFieldsInFileOrder) {
        // Set even where a box taken over holds the text already: the cursor at its end, no
        // selection, as in a new box.
        boxes[fieldIndex(field)]->setText(QString::fromStdString(level_.field(entry, field)));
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
    // Kept for a group shown later, as if gone: the focus given to none, as a deleted box
    // leaves it, unseen, nameless, out of the focus order and telling nobody of edits.
    for (FieldBox *box : found->second) {
        box->clearFocus();
        box->hide();
        box->setObjectName(QString());
        box->setFocusPolicy(Qt::NoFocus);
        disconnect(box, &QLineEdit::textEdited, this, nullptr);
    }
    spareFieldBoxes_.push_back(found->second);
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

// A counter's bare number says nothing spoken, so its accessible name carries the number with
// what it counts. Qt announces a new name, and a label's new text, to screen readers: the name
// comes first, so both announcements read it, and a counter that stays is not announced.
void ToolsWindow::showCounters()
{
    const auto show = [](QLabel *counter, const QString &caption, const QString &spoken) {
        if (counter->text() == caption) {
            return;
        }
        counter->setAccessibleName(spoken + caption);
        counter->setText(caption);
    };
    show(currentEntry_, QString::fromStdString(level_.counterCaption(Counter::CurrentEntry)),
         QStringLiteral("Current entry: "));
    show(entryCount_, QString::fromStdString(level_.counterCaption(Counter::EntryCount)),
         QStringLiteral("Entry count: "));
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
