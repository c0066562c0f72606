// The events that tell a screen reader of a change in the windows, seen in the program as
// the platform's bridge sees them. Qt makes these events only while a screen reader's bridge is
// active, so this runs on a real X server with the accessibility bus (x_session.py starts them).

#include "gui/shown_editor_test.h"

#include "mapwindow/map_view.h"
#include "ui/widget_contract.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDeadlineTimer>
#include <QLabel>
#include <QtTest/QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace grhw::testing {
namespace {

// The events Qt sends screen readers, taken from the bridge while a test listens.
class AnnouncedEvents
{
public:
    // The two pointers serve to tell which widget or marker an event was about; they are compared,
    // not followed. The name is a copy, because by the time a test looks, the object may have
    // another one.
    struct Event
    {
        QAccessible::Event type;
        QObject *object;
        QAccessibleInterface *interface; // for an element of no object of its own: a marker
        std::string name;                // the object's name when the event came
    };

    // Starts with an empty list and takes the place of the handler installed before, which the
    // destructor puts back. The list is shared, so a second listener alive at the same time would
    // empty the first one's.
    AnnouncedEvents()
    {
        events().clear();
        previous_ = QAccessible::installUpdateHandler(&record);
    }
    ~AnnouncedEvents() { QAccessible::installUpdateHandler(previous_); }

    static std::vector<Event> &events()
    {
        // Static because the update handler is a plain function pointer: record() gets no object
        // to store its events in.
        static std::vector<Event> recorded;
        return recorded;
    }

private:
    // Runs while the change is being announced, so the name read here is the one a screen reader
    // would be told. The event is not passed on to the previous handler.
    static void record(QAccessibleEvent *event)
    {
        QAccessibleInterface *element = event->accessibleInterface();
        events().push_back(
            {event->type(), event->object(), element,
             element != nullptr ? element->text(QAccessible::Name).toStdString() : std::string()});
    }

    QAccessible::UpdateHandler previous_ = nullptr;
};

class ToolsWindowAnnouncements : public ShownEditorTest
{
protected:
    void SetUp() override
    {
        // The bridge finds the accessibility bus a moment after the program starts.
        QDeadlineTimer deadline(15000);
        // qWait runs the event loop, which the connection to the bus needs to come about; a plain
        // sleep would wait out the 15 seconds in vain.
        while (!QAccessible::isActive() && !deadline.hasExpired()) {
            QTest::qWait(20);
        }
        // A fatal failure in SetUp keeps the test's body from running, so a missing bridge shows
        // as this message and not as absent events.
        ASSERT_TRUE(QAccessible::isActive())
            << "no screen reader's bridge: run under x_session.py, with at-spi2-core installed";
    }
    // Clicks at a point given in map units; the view turns it into pixels of its viewport, which
    // is the widget that gets the mouse events.
    void placeAt(int x, int y)
    {
        MapView &view = editor.mapWindow().view();
        QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier,
                          view.viewportPoint(QPointF(x, y)).toPoint());
    }
    QWidget *widget(const QString &name) { return editor.toolsWindow().findChild<QWidget *>(name); }
};

TEST_F(ToolsWindowAnnouncements, ANewCurrentEntryAndEntryCountAreAnnounced)
{
    // Placed before the listening starts, so the events recorded below come from the second
    // placement, which takes both numbers from 1 to 2.
    placeAt(1500, 2000);
    AnnouncedEvents announced;
    placeAt(3000, 4500);
    QWidget *current = widget(QString::fromLatin1(kCurrentEntryLabelName));
    QWidget *count = widget(QString::fromLatin1(kEntryCountLabelName));
    // The names told for one object by one type of event, in the order they came.
    const auto named = [](QObject *object, QAccessible::Event type) {
        std::vector<std::string> names;
        for (const AnnouncedEvents::Event &event : AnnouncedEvents::events()) {
            if (event.object == object && event.type == type) {
                names.push_back(event.name);
            }
        }
        return names;
    };
    // Each announcement reads the new name, never the one before.
    using ::testing::Each;
    using ::testing::Eq;
    using ::testing::IsEmpty;
    using ::testing::Not;
    // Each() holds for an empty list too, so Not(IsEmpty()) is what demands an announcement at
    // all.
    EXPECT_THAT(named(count, QAccessible::NameChanged),
                AllOf(Not(IsEmpty()), Each(Eq("Entry count: 2"))));
    EXPECT_THAT(named(current, QAccessible::NameChanged),
                AllOf(Not(IsEmpty()), Each(Eq("Current entry: 2"))));

    // Drops the placement's events; otherwise "Current entry: 2" would still be in the list and
    // fail the check after the click.
    AnnouncedEvents::events().clear();
    auto *prev = qobject_cast<QAbstractButton *>(widget(QString::fromLatin1(kPrevButtonName)));
    prev->click();
    EXPECT_THAT(named(current, QAccessible::NameChanged),
                AllOf(Not(IsEmpty()), Each(Eq("Current entry: 1"))));
    EXPECT_TRUE(named(count, QAccessible::NameChanged).empty()) << "the count stayed";
}

TEST_F(ToolsWindowAnnouncements, TheFocusMovingToAFieldBoxIsAnnounced)
{
    AnnouncedEvents announced;
    // A widget gets the keyboard focus, and Qt tells of it, once its window is the active one. In
    // an inactive window setFocus would only note the wish.
    editor.toolsWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor.toolsWindow()));
    QWidget *box = widget(fieldBoxName(Field::Rank, 1));
    box->setFocus(Qt::TabFocusReason);
    const auto focused =
        std::find_if(AnnouncedEvents::events().begin(), AnnouncedEvents::events().end(),
                     [box](const AnnouncedEvents::Event &event) {
                         return event.type == QAccessible::Focus && event.object == box;
                     });
    // Must stop the test here: the next line reads through the iterator.
    ASSERT_NE(focused, AnnouncedEvents::events().end());
    EXPECT_EQ(focused->name, "Rank");
}

using MapAnnouncements = ToolsWindowAnnouncements;

TEST_F(MapAnnouncements, TabAnnouncesTheNewCurrentMarkerAndTheStatusLineItsText)
{
    placeAt(1500, 2100);
    placeAt(3000, 4500);
    placeAt(4500, 4500);
    MapView &view = editor.mapWindow().view();
    editor.mapWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor.mapWindow()));
    view.setFocus(Qt::OtherFocusReason);
    QTest::qWait(50); // the view's own focus, then its current marker's, are told
    AnnouncedEvents announced;
    // Shift+Tab steps backwards: entry 3, placed last, is current, so entry 2 becomes the new one.
    QTest::keyClick(&view, Qt::Key_Tab, Qt::ShiftModifier);
    QAccessibleInterface *map = QAccessible::queryAccessibleInterface(&view);
    // Markers have no QObject of their own, so their events are picked out by accessible
    // interface. Children count from 0: child 1 is entry 2, child 2 is entry 3.
    const auto about = [map](int child, QAccessible::Event type) {
        std::vector<std::string> names;
        QAccessibleInterface *marker = map->child(child);
        for (const AnnouncedEvents::Event &event : AnnouncedEvents::events()) {
            if (event.type == type && event.interface == marker) {
                names.push_back(event.name);
            }
        }
        return names;
    };
    // Z runs against the map's y: placed at y 4500, the marker reads 10000 - 4500 = 5500.
    const std::string second = "Entry 2: Gunner, Rank 1, Team 2, X 3000, Z 5500";
    EXPECT_EQ(about(1, QAccessible::Focus), std::vector<std::string>{second});
    EXPECT_FALSE(about(1, QAccessible::StateChanged).empty()) << "selected, focused";
    EXPECT_FALSE(about(2, QAccessible::StateChanged).empty()) << "no longer selected";
    EXPECT_TRUE(about(2, QAccessible::Focus).empty());

    // From here on only what the pointer's move announces counts.
    AnnouncedEvents::events().clear();
    QTest::mouseMove(view.viewport(), view.viewportPoint(QPointF(4500, 4500)).toPoint());
    auto *status = editor.mapWindow().findChild<QLabel *>(QString::fromLatin1(kMapStatusName));
    std::vector<std::string> told;
    for (const AnnouncedEvents::Event &event : AnnouncedEvents::events()) {
        if (event.object == status && event.type == QAccessible::NameChanged) {
            told.push_back(event.name);
        }
    }
    // Comparing the whole list also demands that one move is told once, with the text already new.
    EXPECT_EQ(told, std::vector<std::string>{"Status: X: 4500  Z: 5500  Zoom: 100%"});
}

} // namespace
} // namespace grhw::testing
