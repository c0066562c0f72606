#pragma once

// The level being edited: the entries' field groups and markers, the two counters and the
// palette. Views observe it; every user action becomes one of its operations.

#include "model/entry.h"
#include "model/level_observer.h"
#include "model/ports.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace grhw {

class Level
{
public:
    explicit Level(MessagePort &messages);
    Level(const Level &) = delete;
    Level &operator=(const Level &) = delete;

    void addObserver(LevelObserver *observer);
    void removeObserver(LevelObserver *observer);

    // The views catch up with every held-back change first: a message stands over the level
    // as it is.
    void showMessage(std::string_view text);

    // While a batch is open, a marker's creation and changes are announced once, when the
    // outermost batch closes (or a message is shown), not once per step: loading a level makes
    // each marker and then sets its properties one by one, and a view need only show where they
    // end up. A marker made and destroyed within the batch is not announced at all. Every other
    // change is announced as it happens.
    class ChangeBatch
    {
    public:
        explicit ChangeBatch(Level &level);
        ~ChangeBatch();
        ChangeBatch(const ChangeBatch &) = delete;
        ChangeBatch &operator=(const ChangeBatch &) = delete;

    private:
        Level &level_;
    };

    // --- Entries -----------------------------------------------------------------------------

    // Creates marker `entry` (a copy of the template marker) and, for entry >= 2, its field group
    // (hidden, texts copied from field group 1). Runs no edit rule. An entry that already has a
    // marker or group keeps it.
    void createEntry(int entry);
    // Destroys marker `entry` and, for entry >= 2, its field group. Field group 1 is never
    // destroyed. Runs no edit rule; a missing marker or group is skipped.
    void destroyEntry(int entry);
    void destroyMarker(int entry);

    // The halves of createEntry and destroyEntry, for putting back a level as it was (entry 1
    // keeps its field group whatever is asked).
    void createMarker(int entry);
    void createFieldGroup(int entry);
    void destroyFieldGroup(int entry);

    // The identity of the entry that has a marker or a field group at `entry`; kNoEntryId when
    // there is none. The number of the entry with `id`, or 0.
    EntryId entryId(int entry) const;
    int entryWithId(EntryId id) const;
    // Gives the entry at `entry` the identity it had; for putting back a level as it was.
    void restoreEntryId(int entry, EntryId id);

    // --- Field groups ------------------------------------------------------------------------

    bool hasFieldGroup(int entry) const;
    const FieldGroup *fieldGroup(int entry) const; // nullptr when there is none
    int highestFieldGroup() const;                 // highest entry number with a group

    // The text of a field; the empty text for an entry without a field group.
    const std::string &field(int entry, Field which) const;

    // The change rule: a text different from the one held is stored and the field's edit rule
    // runs at once, nested, before this returns. The same text changes nothing and runs nothing.
    // A user's keystroke reaches the model as one call. An entry without a group is ignored.
    void setField(int entry, Field which, const std::string &text);

    void setFieldGroupShown(int entry, bool shown);

    // Stores a text as it stands, running no edit rule: only for putting back a level as it was
    // (Undo, Redo, renumbering after a deletion), whose texts the rules have already seen.
    void restoreField(int entry, Field which, const std::string &text);

    // --- Markers -----------------------------------------------------------------------------

    bool hasMarker(int entry) const;
    const Marker *marker(int entry) const; // nullptr when there is none; 0 is the template
    int highestMarker() const;

    // Marker setters run no rule; a missing marker is ignored.
    void setMarkerPicture(int entry, ObjectType picture);
    void setMarkerLeft(int entry, float left);
    void setMarkerTop(int entry, float top);
    void setMarkerSize(int entry, float width, float height);
    void setMarkerShown(int entry, bool shown);
    void setMarkerEnabled(int entry, bool enabled);
    // Every property at once, announced as one change; for putting back a level as it was.
    void restoreMarker(int entry, const Marker &marker);

    // True only when marker n exists and is shown; n is made an entry number by rounding half to
    // even. Any failure (no such marker, n out of range) gives false.
    bool hasShownMarker(double n) const;

    // --- Counters ----------------------------------------------------------------------------

    // Captions of the labels NumOFObj (entry count) and Obj (current entry). Every use reads them
    // back through a number reading.
    const std::string &counterCaption(Counter counter) const;
    void setCounter(Counter counter, double value); // writes the value's number text
    // Puts back a caption as it stood; for putting back a level as it was.
    void restoreCounterCaption(Counter counter, const std::string &caption);

    // --- Palette -----------------------------------------------------------------------------

    ObjectType selectedOption() const { return selectedOption_; }
    bool isPlayerOptionEnabled() const { return playerOptionEnabled_; }
    // The program's selection; selecting clears the other options.
    void selectOption(ObjectType option);
    // The user's click on an option: a disabled Player option ignores it.
    void userSelectsOption(ObjectType option);
    void setPlayerOptionEnabled(bool enabled);

private:
    template <typename Notify> void notify(Notify &&notifyOne);
    // Stores a text that differs from the one held and tells the views; true when it did.
    bool storeField(int entry, Field which, const std::string &text);
    enum class HeldBack : unsigned char
    {
        Nothing,
        Changed,
        Created
    };
    void announceMarkerCreated(int entry);
    void announceMarkerChanged(int entry);
    void announceMarkerDestroyed(int entry);
    void holdBack(int entry, HeldBack change);
    void announceHeldBackChanges();
    Marker *mutableMarker(int entry);
    void giveIdIfNew(int entry);
    void dropIdIfGone(int entry);
    template <typename Value>
    void setMarkerProperty(int entry, Value Marker::*property, Value value);

    MessagePort &messages_;
    std::vector<LevelObserver *> observers_;
    std::vector<std::optional<FieldGroup>> fieldGroups_; // index = entry number, 0 unused
    std::vector<std::optional<Marker>> markers_;         // index = entry number, 0 = template
    std::vector<EntryId> ids_;                           // index = entry number
    EntryId lastId_ = kNoEntryId;
    std::string entryCount_ = "1";
    std::string currentEntry_ = "1";
    ObjectType selectedOption_ = ObjectType::Player;
    bool playerOptionEnabled_ = true;
    int openBatches_ = 0;
    std::vector<HeldBack> heldBack_; // by entry number, while a batch is open
};

// Whether the map holds any entry: entry 1's marker, or enemies placed before the Player (the
// entry count then reads above 1).
bool mapHoldsAnEntry(const Level &level);

} // namespace grhw
