// The events that tell a screen reader of a change in the Tools window, seen in the program as
// the platform's bridge sees them. Qt makes these events only while a screen reader's bridge is
// active, so this runs on a real X server with the accessibility bus (x_session.py starts them).

#include "gui/shown_editor_test.h"

#include "mapwindow/map_view.h"
#include "ui/widget_contract.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDeadlineTimer>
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
    struct Event
    {
        QAccessible::Event type;
        QObject *object;
        std::string name; // the object's name when the event came
    };

    AnnouncedEvents()
    {
        events().clear();
        previous_ = QAccessible::installUpdateHandler(&record);
    }
    ~AnnouncedEvents() { QAccessible::installUpdateHandler(previous_); }

    static std::vector<Event> &events()
    {
        static std::vector<Event> recorded;
        return recorded;
    }

private:
    static void record(QAccessibleEvent *event)
    {
        QAccessibleInterface *element = event->accessibleInterface();
        events().push_back(
            {event->type(), event->object(),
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
        while (!QAccessible::isActive() && !deadline.hasExpired()) {
            QTest::qWait(20);
        }
        ASSERT_TRUE(QAccessible::isActive())
            << "no screen reader's bridge: run under x_session.py, with at-spi2-core installed";
    }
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
    placeAt(1500, 2000);
    AnnouncedEvents announced;
    placeAt(3000, 4500);
    QWidget *current = widget(QString::fromLatin1(kCurrentEntryLabelName));
    QWidget *count = widget(QString::fromLatin1(kEntryCountLabelName));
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
    EXPECT_THAT(named(count, QAccessible::NameChanged),
                AllOf(Not(IsEmpty()), Each(Eq("Entry count: 2"))));
    EXPECT_THAT(named(current, QAccessible::NameChanged),
                AllOf(Not(IsEmpty()), Each(Eq("Current entry: 2"))));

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
    editor.toolsWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&editor.toolsWindow()));
    QWidget *box = widget(fieldBoxName(Field::Rank, 1));
    box->setFocus(Qt::TabFocusReason);
    const auto focused =
        std::find_if(AnnouncedEvents::events().begin(), AnnouncedEvents::events().end(),
                     [box](const AnnouncedEvents::Event &event) {
                         return event.type == QAccessible::Focus && event.object == box;
                     });
    ASSERT_NE(focused, AnnouncedEvents::events().end());
    EXPECT_EQ(focused->name, "Rank");
}

} // namespace
} // namespace grhw::testing
