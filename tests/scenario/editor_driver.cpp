#include "scenario/editor_driver.h"

#include "scenario/scenario_text.h"
#include "scenario/script_error.h"

#include "document/level_document.h"
#include "model/numbers.h"
#include "ui/widget_contract.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMetaObject>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTreeWidget>
#include <QtTest/QTest>
#include <QtTest/qtestspontaneevent.h>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <utility>

namespace grhw::scenario {
namespace {

std::string utf8(const QString &text)
{
    return text.toStdString();
}

template <typename Widget> Widget *find(const QWidget *root, const QString &name)
{
    return root->findChild<Widget *>(name, Qt::FindChildrenRecursively);
}

// The numbers n of a root's children named "<prefix>_<n>", in increasing order.
std::vector<int> numbered(const QWidget *root, const QString &prefix)
{
    const QRegularExpression pattern(QStringLiteral("^%1_(\\d+)$").arg(prefix));
    std::vector<int> numbers;
    for (const QWidget *child : root->findChildren<QWidget *>(pattern)) {
        numbers.push_back(pattern.match(child->objectName()).captured(1).toInt());
    }
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// One keystroke: a press and a release carrying the character's text.
void keystroke(QWidget *target, Qt::Key key, const QString &text,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QPointer<QWidget> guard(target);
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QSpontaneKeyEvent::setSpontaneous(&press);
    QApplication::sendEvent(target, &press);
    if (guard) {
        QKeyEvent release(QEvent::KeyRelease, key, modifiers, text);
        QSpontaneKeyEvent::setSpontaneous(&release);
        QApplication::sendEvent(target, &release);
    }
}

// A key combination as the platform delivers a person's keys: to the window that has the
// keyboard (an open menu's while one is open, else `window`), each modifier pressed first and
// released last, every press offered to Qt's shortcuts (the menus' access keys among them) and
// to the menu bar's Alt handling before the focus widget sees it.
void pressKeyCombination(QWidget *window, QKeyCombination keys)
{
    QWidget *receiver = QApplication::activePopupWidget();
    if (receiver == nullptr) {
        receiver = window;
    }
    QWindow *handle = receiver->windowHandle();
    if (handle == nullptr) {
        throw ScriptError{"the window that would take the keys is not shown"};
    }
    QTest::keyClick(handle, keys.key(), keys.keyboardModifiers());
}

// The key a person presses for a character. Return and Tab are keys of their own in a
// single-line box; other control characters have no key and the box ignores them.
Qt::Key keyFor(char32_t character)
{
    if (character == U'\r' || character == U'\n') {
        return Qt::Key_Return;
    }
    if (character == U'\t') {
        return Qt::Key_Tab;
    }
    if (character >= 0x20 && character < 0x7F) {
        return QTest::asciiToKey(static_cast<char>(character));
    }
    return Qt::Key_unknown;
}

// A mouse event at a point of the widget, as the pointer reports it: a fractional position in
// logical pixels, `button` the one that changed and `held` those down after the event.
void sendMouse(QWidget *target, QEvent::Type type, const QPointF &local, Qt::MouseButton button,
               Qt::MouseButtons held, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const QPointF global = target->mapToGlobal(local);
    const QPointF scene = target->window()->mapFromGlobal(global);
    QMouseEvent event(type, local, scene, global, button, held, modifiers);
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::sendEvent(target, &event);
}

// A press and a release at a point of the widget; the press may close the widget.
void mouseClick(QWidget *target, const QPointF &local, Qt::MouseButton button,
                Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QPointer<QWidget> guard(target);
    sendMouse(target, QEvent::MouseButtonPress, local, button, button, modifiers);
    if (guard) {
        sendMouse(target, QEvent::MouseButtonRelease, local, button, Qt::NoButton, modifiers);
    }
}

// The left button pressed at `from`, moved in steps to `to` and released there; the view keeps
// the pointer while the button is held, wherever it goes.
void mouseDrag(QWidget *target, const QPointF &from, const QPointF &to,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    constexpr int kMoves = 8;
    QPointer<QWidget> guard(target);
    sendMouse(target, QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton, modifiers);
    for (int move = 1; move <= kMoves && guard; ++move) {
        sendMouse(target, QEvent::MouseMove, from + (to - from) * move / kMoves, Qt::NoButton,
                  Qt::LeftButton, modifiers);
    }
    if (guard) {
        sendMouse(target, QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton, modifiers);
    }
}

} // namespace

EditorDriver::EditorDriver(LevelDocument &document) : document_(document) {}

namespace {

// The editor's window of that name: one of each is open while the editor runs.
QWidget *editorWindow(const char *name)
{
    const QString wanted = QString::fromLatin1(name);
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->objectName() == wanted) {
            return window;
        }
    }
    throw ScriptError{"no editor window " + std::string(name) + " is open"};
}

// The widget of that name in `root`, of the class the contract gives it.
template <typename Widget> Widget &named(const QWidget *root, const char *name)
{
    auto *widget = find<Widget>(root, QString::fromLatin1(name));
    if (widget == nullptr) {
        throw ScriptError{"the window " + utf8(root->objectName()) + " has no " + name};
    }
    return *widget;
}

// A panel below the map, its list and buttons made now if it has not made them yet.
QWidget &panelWithContents(const QWidget *window, const char *name)
{
    auto &panel = named<QWidget>(window, name);
    if (!QMetaObject::invokeMethod(&panel, kMakePanelContentsMethod, Qt::DirectConnection)) {
        throw ScriptError{"the panel " + std::string(name) + " cannot be asked for its list"};
    }
    return panel;
}

// --- The map view, read as the contract has it ----------------------------------------------

// The scene's marker items by entry number, 0 the template marker's.
std::map<int, const QGraphicsItem *> markerItems(const QGraphicsView &view)
{
    std::map<int, const QGraphicsItem *> items;
    for (const QGraphicsItem *item : view.scene()->items()) {
        const QVariant entry = item->data(kMarkerEntryDataKey);
        if (entry.isValid()) {
            items.emplace(entry.toInt(), item);
        }
    }
    return items;
}

const QGraphicsItem *markerItem(const QGraphicsView &view, int entry)
{
    const std::map<int, const QGraphicsItem *> items = markerItems(view);
    const auto found = items.find(entry);
    return found != items.end() ? found->second : nullptr;
}

// The marker's place as the model holds it, in map units.
QRectF markerPlace(const QGraphicsItem &item)
{
    return item.data(kMarkerPlaceDataKey).toRectF();
}

bool isDrawnSelected(const QGraphicsItem &item)
{
    return item.data(kMarkerInSelectionDataKey).toBool();
}

// Map units under a point of the viewport (logical pixels), and back, through the view's own
// transform with the fraction of a pixel.
QPointF mapPoint(const QGraphicsView &view, const QPointF &point)
{
    return view.viewportTransform().inverted().map(point);
}

QPointF viewportPoint(const QGraphicsView &view, const QPointF &point)
{
    return view.viewportTransform().map(point);
}

// The part of the scrollable area (the scene's rectangle) that the viewport shows, in map units.
QRectF shownArea(const QGraphicsView &view)
{
    return view.viewportTransform().inverted().mapRect(QRectF(view.viewport()->rect())) &
           view.sceneRect();
}

double zoom(const QGraphicsView &view)
{
    return view.transform().m11() * kMapUnitsPerPixel;
}

// The scroll bars moved by the least whole pixels that bring the map point into the viewport.
void scrollIntoView(QGraphicsView &view, const QPointF &point)
{
    const QPointF at = viewportPoint(view, point);
    const QSizeF size(view.viewport()->size());
    const auto least = [](double position, double extent) {
        if (position < 0) {
            return std::floor(position);
        }
        return position > extent ? std::ceil(position - extent) : 0.0;
    };
    for (const auto &[bar, pixels] :
         {std::pair(view.horizontalScrollBar(), least(at.x(), size.width())),
          std::pair(view.verticalScrollBar(), least(at.y(), size.height()))}) {
        bar->setValue(bar->value() + static_cast<int>(std::lround(pixels)));
    }
}

// The topmost shown, enabled marker whose shape holds the viewport point.
const QGraphicsItem *markerUnder(const QGraphicsView &view, const QPointF &at)
{
    for (const QGraphicsItem *item :
         view.scene()->items(mapPoint(view, at), Qt::IntersectsItemShape, Qt::DescendingOrder,
                             view.viewportTransform())) {
        if (item->data(kMarkerEntryDataKey).isValid() && item->isVisible() && item->isEnabled()) {
            return item;
        }
    }
    return nullptr;
}

} // namespace

QWidget *EditorDriver::toolsWindow() const
{
    return editorWindow(kToolsWindowName);
}

QWidget *EditorDriver::mapWindow() const
{
    return editorWindow(kMapWindowName);
}

QGraphicsView &EditorDriver::mapView() const
{
    return named<QGraphicsView>(mapWindow(), kMapViewName);
}

// The map position, in the view's pixels, where the view shows it; its edges count as inside.
QPointF EditorDriver::shownPoint(double x, double y) const
{
    const QGraphicsView &view = mapView();
    const QRectF shown = shownArea(view);
    if (x < shown.left() || x > shown.right() || y < shown.top() || y > shown.bottom()) {
        throw ScriptError{"the point " + numberText(x) + ", " + numberText(y) +
                          " lies outside the part of the map the view shows (" +
                          numberText(shown.left()) + " to " + numberText(shown.right()) + " by " +
                          numberText(shown.top()) + " to " + numberText(shown.bottom()) + ")"};
    }
    return viewportPoint(view, QPointF(x, y));
}

// --- Mouse on the map ------------------------------------------------------------------------

// The view's own viewport takes every press and finds the marker under it, as the pointer's
// pixel says.
void EditorDriver::clickMap(double x, double y, Qt::MouseButton button,
                            Qt::KeyboardModifiers modifiers)
{
    mouseClick(mapView().viewport(), shownPoint(x, y), button, modifiers);
}

void EditorDriver::drawBox(double x1, double y1, double x2, double y2,
                           Qt::KeyboardModifiers modifiers)
{
    const QPointF pressed = shownPoint(x1, y1);
    if (const QGraphicsItem *marker = markerUnder(mapView(), pressed)) {
        throw ScriptError{"marker " + std::to_string(marker->data(kMarkerEntryDataKey).toInt()) +
                          " takes the press at " + numberText(x1) + ", " + numberText(y1)};
    }
    mouseDrag(mapView().viewport(), pressed, viewportPoint(mapView(), QPointF(x2, y2)), modifiers);
}

const QGraphicsItem &EditorDriver::shownMarker(int entry) const
{
    const QGraphicsItem *marker = markerItem(mapView(), entry);
    if (marker == nullptr || entry == 0) {
        throw ScriptError{"marker " + std::to_string(entry) + " does not exist"};
    }
    if (!marker->isVisible()) {
        throw ScriptError{"marker " + std::to_string(entry) + " is hidden"};
    }
    return *marker;
}

// The marker's centre in the view's pixels, the view scrolled first by the least amount that
// shows it, as a person would.
QPointF EditorDriver::markerCentreInView(const QGraphicsItem &marker)
{
    const QPointF centre = markerPlace(marker).center();
    scrollIntoView(mapView(), centre);
    return viewportPoint(mapView(), centre);
}

void EditorDriver::clickMarker(int entry, Qt::KeyboardModifiers modifiers)
{
    mouseClick(mapView().viewport(), markerCentreInView(shownMarker(entry)), Qt::LeftButton,
               modifiers);
}

// The pointer's events go to the view, which keeps the pointer while the button is held.
void EditorDriver::dragMarker(int entry, double x, double y, Qt::KeyboardModifiers modifiers)
{
    const QGraphicsItem &marker = shownMarker(entry);
    const QPointF pressed = markerCentreInView(marker);
    const QPointF grab = mapPoint(mapView(), pressed) - markerPlace(marker).topLeft();
    mouseDrag(mapView().viewport(), pressed, viewportPoint(mapView(), QPointF(x, y) + grab),
              modifiers);
}

void EditorDriver::turnWheel(double x, double y, int steps, Qt::KeyboardModifiers modifiers)
{
    constexpr int kNotch = 120;
    const QPointF at = shownPoint(x, y);
    QPointer<QWidget> viewport(mapView().viewport());
    const long long notches = std::abs(static_cast<long long>(steps)); // INT_MIN has no int abs
    for (long long step = 0; step < notches && viewport; ++step) {
        const QPointF global = viewport->mapToGlobal(at);
        QWheelEvent event(at, global, QPoint(), QPoint(0, steps < 0 ? -kNotch : kNotch),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QSpontaneKeyEvent::setSpontaneous(&event);
        QApplication::sendEvent(viewport, &event);
    }
}

void EditorDriver::pan(double dx, double dy)
{
    constexpr int kMoves = 8;
    QPointer<QWidget> viewport(mapView().viewport());
    const QPointF from = QRectF(viewport->rect()).center();
    const QPointF to = from + QPointF(dx, dy);
    sendMouse(viewport, QEvent::MouseButtonPress, from, Qt::MiddleButton, Qt::MiddleButton);
    for (int move = 1; move <= kMoves && viewport; ++move) {
        sendMouse(viewport, QEvent::MouseMove, from + (to - from) * move / kMoves, Qt::NoButton,
                  Qt::MiddleButton);
    }
    if (viewport) {
        sendMouse(viewport, QEvent::MouseButtonRelease, to, Qt::MiddleButton, Qt::NoButton);
    }
}

void EditorDriver::hover(double x, double y)
{
    sendMouse(mapView().viewport(), QEvent::MouseMove, shownPoint(x, y), Qt::NoButton,
              Qt::NoButton);
}

void EditorDriver::resizeMap(int width, int height)
{
    mapWindow()->resize(width, height);
    QApplication::processEvents();
}

// --- Keyboard in the fields ------------------------------------------------------------------

QLineEdit *EditorDriver::focusedField(Field field, int entry)
{
    QLineEdit *box = fieldBox(field, entry);
    const std::string where =
        "field " + std::string(fieldName(field)) + " of entry " + std::to_string(entry);
    const FieldGroup *group = document_.level().fieldGroup(entry);
    if (box == nullptr && group == nullptr) {
        throw ScriptError{"entry " + std::to_string(entry) + " has no field group"};
    }
    if (box == nullptr) {
        // Boxes are made when their group is first shown.
        throw ScriptError{where +
                          (group->shown ? " has no box, though its group is shown" : " is hidden")};
    }
    if (!box->isVisible()) {
        throw ScriptError{where + " is hidden"};
    }
    // The keys go to the focused element of the active window, as a person's do.
    activate(box->window());
    box->setFocus(Qt::OtherFocusReason);
    box->end(false);
    return box;
}

void EditorDriver::activate(QWidget *window)
{
    if (QApplication::activeWindow() != window) {
        window->activateWindow();
        // Where the platform never activates it, the keys still go to the widget itself.
        static_cast<void>(QTest::qWaitForWindowActive(window));
    }
}

namespace {

QKeyCombination keyCombination(const QString &sequence)
{
    const QKeySequence keys = QKeySequence::fromString(sequence, QKeySequence::PortableText);
    if (keys.count() != 1 || keys[0].key() == Qt::Key_unknown) {
        throw ScriptError{"\"" + utf8(sequence) + "\" is not one key combination"};
    }
    return keys[0];
}

} // namespace

void EditorDriver::pressKeys(const QString &sequence)
{
    const QKeyCombination keys = keyCombination(sequence);
    QWidget *window = toolsWindow();
    if (QApplication::activePopupWidget() == nullptr) {
        activate(window);
    }
    pressKeyCombination(window, keys);
}

void EditorDriver::pressMapKeys(const QString &sequence)
{
    const QKeyCombination keys = keyCombination(sequence);
    QGraphicsView &view = mapView();
    if (QApplication::activePopupWidget() == nullptr) {
        activate(view.window());
        view.setFocus(Qt::OtherFocusReason);
    }
    pressKeyCombination(view.window(), keys);
}

// Each key goes where the keyboard focus is, as a person's does: after a Tab the following
// characters land in the next element of the focus order, not in the field first focused.
void EditorDriver::typeText(QLineEdit *box, const QString &text)
{
    const std::u32string characters = text.toStdU32String();
    for (const char32_t character : characters) {
        QWidget *focused = QApplication::focusWidget();
        keystroke(focused != nullptr ? focused : box, keyFor(character),
                  QString::fromUcs4(&character, 1));
    }
}

void EditorDriver::type(Field field, int entry, const QString &text)
{
    typeText(focusedField(field, entry), text);
}

void EditorDriver::replace(Field field, int entry, const QString &text)
{
    QLineEdit *box = focusedField(field, entry);
    box->selectAll();
    typeText(box, text);
}

void EditorDriver::clear(Field field, int entry)
{
    QLineEdit *box = focusedField(field, entry);
    box->selectAll();
    keystroke(box, Qt::Key_Delete, QString());
}

void EditorDriver::backspace(Field field, int entry, int count)
{
    QLineEdit *box = focusedField(field, entry);
    for (int i = 0; i < count; ++i) {
        keystroke(box, Qt::Key_Backspace, QString());
    }
}

void EditorDriver::paste(Field field, int entry, const QString &text)
{
    QLineEdit *box = focusedField(field, entry);
    QGuiApplication::clipboard()->setText(text);
    if (QGuiApplication::clipboard()->text() != text) {
        throw ScriptError{"the clipboard does not hold the text to paste"};
    }
    box->selectAll();
    keystroke(box, Qt::Key_V, QString(), Qt::ControlModifier);
}

// --- Buttons and menus -----------------------------------------------------------------------

void EditorDriver::clickOption(const QString &name)
{
    const auto found =
        std::find_if(kPaletteTypes.begin(), kPaletteTypes.end(), [&name](ObjectType type) {
            return name == QString::fromLatin1(typeName(type));
        });
    if (found == kPaletteTypes.end()) {
        throw ScriptError{"no palette option \"" + utf8(name) + "\" (Player, Gunner or Bunker)"};
    }
    auto *button = find<QAbstractButton>(toolsWindow(), optionName(*found));
    if (button == nullptr) {
        throw ScriptError{"the palette has no option " + utf8(name)};
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

void EditorDriver::clickPicture(int number)
{
    auto *picture = find<QWidget>(toolsWindow(), pictureName(number));
    if (picture == nullptr) {
        throw ScriptError{"no palette picture " + std::to_string(number) + " (1, 2 or 3)"};
    }
    QTest::mouseClick(picture, Qt::LeftButton);
}

void EditorDriver::clickButton(const QString &name)
{
    auto *button = find<QAbstractButton>(toolsWindow(), name);
    if (button == nullptr) {
        throw ScriptError{"the Tools window has no button " + utf8(name)};
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

void EditorDriver::clickMenu(const QString &name)
{
    auto *action = toolsWindow()->findChild<QAction *>(name);
    if (action == nullptr) {
        throw ScriptError{"the Tools window has no menu item " + utf8(name)};
    }
    action->trigger();
}

void EditorDriver::clickRecentFile(int number)
{
    auto *submenu = toolsWindow()->findChild<QAction *>(QString::fromLatin1(kOpenRecentMenuName));
    if (submenu == nullptr) {
        throw ScriptError{"the File menu has no Open Recent"};
    }
    int shown = 0;
    QAction *chosen = nullptr;
    for (QAction *item : submenu->menu()->actions()) {
        if (item->isVisible()) {
            ++shown;
            chosen = shown == number ? item : chosen;
        }
    }
    if (!submenu->isEnabled() || chosen == nullptr) {
        throw ScriptError{"File > Open Recent has no item " + std::to_string(number) + " (it has " +
                          std::to_string(submenu->isEnabled() ? shown : 0) + ")"};
    }
    chosen->trigger();
}

QListView &EditorDriver::historyList() const
{
    // The panel makes its list when it is first shown or asked: asked here, shown or not.
    static_cast<void>(panelWithContents(mapWindow(), kHistoryPanelName));
    auto *list = find<QListView>(mapWindow(), QString::fromLatin1(kHistoryListName));
    if (list == nullptr) {
        throw ScriptError{"the Map window has no History list"};
    }
    return *list;
}

void EditorDriver::clickHistoryRow(int row)
{
    QListView &list = historyList();
    if (!list.isVisible()) {
        throw ScriptError{"the History panel is hidden"};
    }
    const int rows = list.model()->rowCount();
    if (row < 1 || row > rows) {
        throw ScriptError{"the History panel has no row " + std::to_string(row) + " (1 to " +
                          std::to_string(rows) + ")"};
    }
    const QModelIndex index = list.model()->index(row - 1, 0);
    list.scrollTo(index);
    mouseClick(list.viewport(), QRectF(list.visualRect(index)).center(), Qt::LeftButton);
}

void EditorDriver::clickLevelsButton(const QString &name)
{
    auto *button = find<QAbstractButton>(shownLevelsPanel(), name);
    if (button == nullptr) {
        throw ScriptError{"the Levels panel has no button " + utf8(name)};
    }
    if (!button->isEnabled()) {
        throw ScriptError{"the Levels panel's button " + utf8(button->text()) + " is disabled"};
    }
    QTest::mouseClick(button, Qt::LeftButton);
}

// --- The Levels panel ------------------------------------------------------------------------

QWidget &EditorDriver::levelsPanel() const
{
    return named<QWidget>(mapWindow(), kLevelsPanelName);
}

// The list, made now if the panel has not made it yet.
QTreeWidget &EditorDriver::levelList() const
{
    return named<QTreeWidget>(&panelWithContents(mapWindow(), kLevelsPanelName), kLevelListName);
}

QWidget *EditorDriver::shownLevelsPanel() const
{
    QWidget &panel = levelsPanel();
    if (!panel.isVisible()) {
        throw ScriptError{"the Levels panel is hidden"};
    }
    return &panel;
}

// The row's centre in the list's viewport, the list scrolled to show it first.
QPoint EditorDriver::levelRowCentre(int row) const
{
    static_cast<void>(shownLevelsPanel());
    QApplication::processEvents(); // a panel shown just now is laid out
    QTreeWidget &list = levelList();
    QTreeWidgetItem *item = row < 1 ? nullptr : list.topLevelItem(row - 1);
    if (item == nullptr) {
        throw ScriptError{"the Levels panel has no row " + std::to_string(row) + " (it has " +
                          std::to_string(list.topLevelItemCount()) + ")"};
    }
    list.scrollToItem(item);
    return list.visualItemRect(item).center();
}

void EditorDriver::clickLevelRow(int row)
{
    const QPoint centre = levelRowCentre(row);
    QTest::mouseClick(levelList().viewport(), Qt::LeftButton, {}, centre);
}

void EditorDriver::doubleClickLevelRow(int row)
{
    const QPoint centre = levelRowCentre(row);
    QWidget *viewport = levelList().viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, centre);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, centre);
}

std::vector<std::string> EditorDriver::levelLines()
{
    const QWidget &panel = levelsPanel();
    if (!panel.property(kLevelsSettledProperty).isValid()) {
        throw ScriptError{"the Levels panel does not say whether its counts are known"};
    }
    // What other programs did to the folder reaches the watch as events; once they are taken in,
    // the list is read again after its quiet time, and the counts come from the panel's thread.
    QApplication::processEvents();
    if (!QTest::qWaitFor([&panel] { return panel.property(kLevelsSettledProperty).toBool(); },
                         5000)) {
        throw ScriptError{"the Levels panel's counts are not known after five seconds"};
    }
    const QTreeWidget &list = levelList();
    std::vector<std::string> lines;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list.topLevelItem(row);
        const auto column = [item](int index) { return utf8(item->text(index)); };
        const std::string number = column(kLevelNumberColumn);
        const std::string note = column(kLevelNoteColumn);
        if (note == "gap") {
            lines.push_back("level " + number + " gap");
            continue;
        }
        lines.push_back("level " + number + " " + quotedText(column(kLevelNameColumn)) + " " +
                        column(kLevelEntriesColumn) + " " + column(kLevelErrorsColumn) + " " +
                        column(kLevelWarningsColumn) + (note.empty() ? "" : " " + note));
    }
    if (lines.empty()) {
        lines.push_back("levels none");
    }
    return lines;
}

void EditorDriver::setClipboardText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    if (QGuiApplication::clipboard()->text() != text) {
        throw ScriptError{"the clipboard does not take the text"};
    }
}

// --- What the windows show -------------------------------------------------------------------

std::vector<std::string> EditorDriver::state() const
{
    std::vector<std::string> lines = {counterLine(), paletteLine(), shownLine()};
    for (std::vector<std::string> more : {entryLines(), markerLines()}) {
        lines.insert(lines.end(), more.begin(), more.end());
    }
    return lines;
}

std::string EditorDriver::historyLine() const
{
    const LevelHistory &history = document_.history();
    return "history undo " + std::to_string(history.undoCount()) + " redo " +
           std::to_string(history.redoCount());
}

std::vector<std::string> EditorDriver::historyListLines() const
{
    const QAbstractItemModel &rows = *historyList().model();
    const QString current = QString::fromLatin1(kHistoryCurrentRowDescription);
    const QString redoable = QString::fromLatin1(kHistoryRedoRowDescription);
    std::vector<std::string> lines;
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex index = rows.index(row, 0);
        const QString description = index.data(Qt::AccessibleDescriptionRole).toString();
        lines.push_back("step " + quotedText(utf8(index.data(Qt::DisplayRole).toString())) +
                        (description == current ? " <-" : "") +
                        (description == redoable ? " (redo)" : ""));
    }
    return lines;
}

std::string EditorDriver::counterLine() const
{
    const auto caption = [this](const char *name) {
        const auto *label = find<QLabel>(toolsWindow(), QString::fromLatin1(name));
        return label == nullptr ? std::string("?") : utf8(label->text());
    };
    return "counter " + caption(kCurrentEntryLabelName) + " of " + caption(kEntryCountLabelName);
}

std::string EditorDriver::paletteLine() const
{
    std::string selected(typeName(ObjectType::None));
    bool playerDisabled = false;
    for (const ObjectType type : kPaletteTypes) {
        const auto *button = find<QAbstractButton>(toolsWindow(), optionName(type));
        if (button == nullptr) {
            continue;
        }
        if (button->isChecked()) {
            selected = typeName(type);
        }
        if (type == ObjectType::Player) {
            playerDisabled = !button->isEnabled();
        }
    }
    return "palette " + selected + (playerDisabled ? ", Player disabled" : "");
}

// The model's field groups, and any group the window still has boxes of.
std::vector<int> EditorDriver::fieldGroupNumbers() const
{
    std::vector<int> numbers = numbered(toolsWindow(), QString::fromLatin1(fieldName(Field::Type)));
    const Level &level = document_.level();
    for (int entry = 1; entry <= level.highestFieldGroup(); ++entry) {
        if (level.hasFieldGroup(entry)) {
            numbers.push_back(entry);
        }
    }
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

QLineEdit *EditorDriver::fieldBox(Field field, int entry) const
{
    return find<QLineEdit>(toolsWindow(), fieldBoxName(field, entry));
}

// A group counts as shown when its five boxes are; a group only partly shown, or shown by the
// model without boxes, is a fault of the window and is marked so the comparison cannot pass
// over it.
std::string EditorDriver::shownLine() const
{
    std::string list;
    const auto add = [&list](int entry, const char *fault) {
        if (!list.empty()) {
            list += ' ';
        }
        list += std::to_string(entry) + fault;
    };
    for (const int entry : fieldGroupNumbers()) {
        int boxes = 0;
        int shownBoxes = 0;
        for (const Field field : kFieldsInFileOrder) {
            const QLineEdit *box = fieldBox(field, entry);
            boxes += box != nullptr ? 1 : 0;
            shownBoxes += box != nullptr && box->isVisible() ? 1 : 0;
        }
        if (boxes == 0) {
            const FieldGroup *group = document_.level().fieldGroup(entry);
            if (group != nullptr && group->shown) {
                add(entry, "(no boxes)");
            }
        } else if (shownBoxes != 0) {
            add(entry, shownBoxes == static_cast<int>(kFieldsInFileOrder.size()) ? "" : "(partly)");
        }
    }
    return "shown " + (list.empty() ? std::string("none") : list);
}

std::vector<std::string> EditorDriver::entryLines() const
{
    std::vector<std::string> lines;
    for (const int entry : fieldGroupNumbers()) {
        std::array<const QLineEdit *, kFieldsInFileOrder.size()> boxes{};
        std::transform(kFieldsInFileOrder.begin(), kFieldsInFileOrder.end(), boxes.begin(),
                       [this, entry](Field field) { return fieldBox(field, entry); });
        const bool hasBoxes = std::any_of(boxes.begin(), boxes.end(),
                                          [](const QLineEdit *box) { return box != nullptr; });
        std::string line = "entry " + std::to_string(entry);
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            line += ' ';
            if (!hasBoxes) {
                line += quotedText(document_.level().field(entry, kFieldsInFileOrder[i]));
            } else {
                line += boxes[i] == nullptr ? std::string("missing")
                                            : quotedText(utf8(boxes[i]->text()));
            }
        }
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> EditorDriver::markerLines() const
{
    std::vector<std::string> lines;
    for (const auto &[entry, item] : markerItems(mapView())) {
        if (entry == 0) {
            continue; // the template marker
        }
        const auto picture = static_cast<ObjectType>(item->data(kMarkerPictureDataKey).toInt());
        // The model's places are single-precision numbers, written as such.
        const QRectF place = markerPlace(*item);
        const auto number = [](double value) { return numberText(static_cast<float>(value)); };
        lines.push_back("marker " + std::to_string(entry) + " " + std::string(typeName(picture)) +
                        " " + number(place.left()) + " " + number(place.top()) + " " +
                        number(place.width()) + "x" + number(place.height()) + " " +
                        (item->isVisible() ? "shown" : "hidden") + " " +
                        (item->isEnabled() ? "enabled" : "disabled"));
    }
    return lines;
}

// The part of the scrollable area the view shows, each edge rounded to whole map units.
std::string EditorDriver::viewLine() const
{
    const QGraphicsView &view = mapView();
    const QRectF shown = shownArea(view);
    const auto whole = [](double value) { return std::to_string(std::lround(value)); };
    // The zoom as the status line writes it: "100%", "33%".
    return "view " + whole(zoom(view) * 100) + "% " + whole(shown.left()) + " " +
           whole(shown.top()) + " " + whole(shown.right()) + " " + whole(shown.bottom());
}

// The document's selection, each entry checked against its marker: a shown marker drawn
// otherwise than its entry's state is marked, so the comparison cannot pass over it.
std::string EditorDriver::selectionLine() const
{
    const EntrySelection &selection = document_.selection();
    const Level &level = document_.level();
    std::vector<int> entries = selection.entries(level);
    const std::map<int, const QGraphicsItem *> items = markerItems(mapView());
    for (const auto &[entry, item] : items) {
        if (isDrawnSelected(*item) && !selection.contains(level, entry)) {
            entries.push_back(entry);
        }
    }
    std::sort(entries.begin(), entries.end());
    std::string list;
    for (const int entry : entries) {
        const auto found = items.find(entry);
        const QGraphicsItem *item = found != items.end() ? found->second : nullptr;
        const bool selected = selection.contains(level, entry);
        const char *fault = "";
        if (item != nullptr && item->isVisible() && isDrawnSelected(*item) != selected) {
            fault = selected ? "(not drawn selected)" : "(drawn selected only)";
        }
        list += (list.empty() ? "" : " ") + std::to_string(entry) + fault;
    }
    return "selection " + (list.empty() ? std::string("none") : list);
}

std::string EditorDriver::clipboardLine() const
{
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    if (data == nullptr || !data->hasText()) {
        return "clipboard none";
    }
    return "clipboard " + quotedText(utf8(data->text()));
}

std::string EditorDriver::statusLine() const
{
    const auto *status = find<QLabel>(mapWindow(), QString::fromLatin1(kMapStatusName));
    if (status == nullptr) {
        throw ScriptError{"the Map window has no status line"};
    }
    return "status " + quotedText(utf8(status->text()));
}

std::string EditorDriver::cursorLine() const
{
    for (const QGraphicsItem *item : mapView().scene()->items()) {
        if (!item->data(kKeyboardCursorDataKey).toBool()) {
            continue;
        }
        if (!item->isVisible()) {
            return "cursor none";
        }
        return "cursor " + std::to_string(std::lround(item->pos().x())) + " " +
               std::to_string(std::lround(item->pos().y()));
    }
    throw ScriptError{"the map view has no keyboard cursor"};
}

// The list, made now if the panel has not made it yet.
QTreeWidget &EditorDriver::problemsList() const
{
    return named<QTreeWidget>(&panelWithContents(mapWindow(), kProblemsPanelName),
                              kProblemsListName);
}

std::string EditorDriver::titlesLine() const
{
    return "titles " + quotedText(utf8(toolsWindow()->windowTitle())) + " " +
           quotedText(utf8(mapWindow()->windowTitle()));
}

// `problem "TEXT"`, TEXT being the row as it reads (its severity and its sentence, with the
// row's own escapes for characters a screen does not show), quoted as every text in the
// transcript is: `problem "error: entry 2, X Pos: \"12000\": ..."`.
std::vector<std::string> EditorDriver::problemLines() const
{
    const QTreeWidget &list = problemsList();
    if (list.topLevelItemCount() == 0) {
        return {"problems none"};
    }
    std::vector<std::string> lines;
    for (int row = 0; row < list.topLevelItemCount(); ++row) {
        const QTreeWidgetItem *item = list.topLevelItem(row);
        lines.push_back("problem " +
                        quotedText(utf8(item->text(kProblemSeverityColumn) + QStringLiteral(": ") +
                                        item->text(kProblemSentenceColumn))));
    }
    return lines;
}

void EditorDriver::chooseProblem(int row)
{
    QTreeWidget &list = problemsList();
    if (!list.isVisible()) {
        throw ScriptError{"the Problems list is hidden"};
    }
    QTreeWidgetItem *item = row < 1 ? nullptr : list.topLevelItem(row - 1);
    if (item == nullptr) {
        throw ScriptError{"the Problems list has no row " + std::to_string(row) + " (" +
                          std::to_string(list.topLevelItemCount()) + " rows)"};
    }
    activate(list.window());
    list.scrollToItem(item);
    const QPointF at = QRectF(list.visualItemRect(item)).center();
    QPointer<QWidget> viewport(list.viewport());
    sendMouse(viewport, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    for (const QEvent::Type type :
         {QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
        if (!viewport) {
            return;
        }
        const bool pressed = type == QEvent::MouseButtonDblClick;
        sendMouse(viewport, type, at, Qt::LeftButton, pressed ? Qt::LeftButton : Qt::NoButton);
    }
}

} // namespace grhw::scenario
