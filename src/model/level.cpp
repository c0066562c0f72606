/*
 * Holds the level's state in vectors indexed by entry number and tells observers about each change
 * after it is stored. An entry is a marker, a field group or both, sharing one identity that lasts
 * until both are gone. Setters return early when the value is the one already held, so observers
 * hear of real changes only. Marker creations and changes pass through the announce functions,
 * which put them aside while a ChangeBatch is open; other changes go straight to notify. Only
 * setField goes on to run an edit rule.
 */
#include "model/level.h"

#include "model/edit_rules.h"
#include "model/numbers.h"

#include <algorithm>
#include <utility>

namespace grhw {
namespace {

// field returns a reference, so the text for a missing group must outlive the call.
const std::string kEmptyText;

// Field group 1 as the Tools window shows it at start. XPOS holds "Text5" and ZPOS "Text4":
// the boxes were numbered in screen order, where Z Pos stands above X Pos.
FieldGroup startingFieldGroup()
{
    FieldGroup group;
    group.texts = {"Text1", "Text2", "Text3", "Text5", "Text4"};
    group.shown = true;
    return group;
}

template <typename T> bool holds(const std::vector<std::optional<T>> &items, int index)
{
    return index >= 0 && static_cast<std::size_t>(index) < items.size() &&
           items[static_cast<std::size_t>(index)].has_value();
}

template <typename T> int highestHeld(const std::vector<std::optional<T>> &items)
{
    // Testing before decrementing lets the unsigned index stop at 0 without wrapping. For markers,
    // a result of 0 means that only the template is there.
    for (std::size_t i = items.size(); i-- > 0;) {
        if (items[i]) {
            return static_cast<int>(i);
        }
    }
    return 0;
}

// Growing the vector can move its elements, so pointers and references obtained earlier must not
// be used afterwards. The index must not be negative; callers check that first.
template <typename T> std::optional<T> &slot(std::vector<std::optional<T>> &items, int index)
{
    const auto position = static_cast<std::size_t>(index);
    if (position >= items.size()) {
        items.resize(position + 1);
    }
    return items[position];
}

} // namespace

Level::Level(MessagePort &messages) : messages_(messages)
{
    // Slot 0 stays empty so that the index equals the entry number. Entry 1 starts with a group
    // but no marker, and since that group is not destroyed, it keeps an identity throughout.
    fieldGroups_.resize(2);
    fieldGroups_[1] = startingFieldGroup();
    markers_.emplace_back(kTemplateMarker);
    giveIdIfNew(1);
}

void Level::addObserver(LevelObserver *observer)
{
    observers_.push_back(observer);
}

void Level::removeObserver(LevelObserver *observer)
{
    observers_.erase(std::remove(observers_.begin(), observers_.end(), observer), observers_.end());
}

template <typename Notify> void Level::notify(Notify &&notifyOne)
{
    // A copy, so an observer may remove itself while being told.
    const std::vector<LevelObserver *> observers = observers_;
    // An observer removed during this round is still in the copy and gets its call, so it must
    // live until the round ends.
    for (LevelObserver *observer : observers) {
        notifyOne(*observer);
    }
}

void Level::showMessage(std::string_view text)
{
    announceHeldBackChanges();
    messages_.showMessage(std::string(text));
}

Level::ChangeBatch::ChangeBatch(Level &level) : level_(level)
{
    ++level_.openBatches_;
}

Level::ChangeBatch::~ChangeBatch()
{
    // With two nested batches, closing the inner one takes the count from 2 to 1 and announces
    // nothing; the outer one reaches 0 and does.
    if (--level_.openBatches_ == 0) {
        level_.announceHeldBackChanges();
    }
}

void Level::holdBack(int entry, HeldBack change)
{
    const auto index = static_cast<std::size_t>(entry);
    if (index >= heldBack_.size()) {
        heldBack_.resize(index + 1, HeldBack::Nothing);
    }
    // A marker not yet announced as made is announced as made, with all its changes.
    if (heldBack_[index] != HeldBack::Created) {
        heldBack_[index] = change;
    }
}

void Level::announceMarkerCreated(int entry)
{
    if (openBatches_ != 0) {
        holdBack(entry, HeldBack::Created);
        return;
    }
    notify([entry](LevelObserver &o) { o.markerCreated(entry); });
}

void Level::announceMarkerChanged(int entry)
{
    if (openBatches_ != 0) {
        holdBack(entry, HeldBack::Changed);
        return;
    }
    notify([entry](LevelObserver &o) { o.markerChanged(entry); });
}

void Level::announceMarkerDestroyed(int entry)
{
    const auto index = static_cast<std::size_t>(entry);
    if (index < heldBack_.size()) {
        // A destruction is told at once even inside a batch. A change still waiting for this
        // marker is dropped, since there would be no marker left to show when the batch closes.
        const HeldBack before = std::exchange(heldBack_[index], HeldBack::Nothing);
        if (before == HeldBack::Created) {
            return; // no view has heard of it
        }
    }
    notify([entry](LevelObserver &o) { o.markerDestroyed(entry); });
}

void Level::announceHeldBackChanges()
{
    // Taken out first: an observer may change the level while being told.
    std::vector<HeldBack> heldBack;
    heldBack.swap(heldBack_);
    // The order is by entry number, not by when the changes happened. Changes that observers make
    // meanwhile go to the emptied heldBack_ if a batch is still open, as it can be during
    // showMessage, and otherwise straight out.
    for (std::size_t index = 0; index < heldBack.size(); ++index) {
        const int entry = static_cast<int>(index);
        if (heldBack[index] == HeldBack::Created) {
            notify([entry](LevelObserver &o) { o.markerCreated(entry); });
        } else if (heldBack[index] == HeldBack::Changed) {
            notify([entry](LevelObserver &o) { o.markerChanged(entry); });
        }
    }
}

// --- Entries ---------------------------------------------------------------------------------

void Level::createEntry(int entry)
{
    // Whichever half is made first gives the entry its identity and the other keeps it. Inside a
    // batch, observers hear of the group before the marker, whose announcement waits.
    createMarker(entry);
    createFieldGroup(entry); // entry 1's group always stands
}

void Level::createMarker(int entry)
{
    if (entry < 1 || hasMarker(entry)) {
        return;
    }
    // Copied out before slot is called, because growing markers_ would leave a reference to the
    // template dangling.
    Marker copy = *markers_[0];
    copy.shown = false;
    slot(markers_, entry) = copy;
    giveIdIfNew(entry);
    announceMarkerCreated(entry);
}

void Level::createFieldGroup(int entry)
{
    if (entry < 2 || hasFieldGroup(entry)) {
        return;
    }
    FieldGroup group;
    // These are the texts entry 1 holds now, not those it started with.
    group.texts = fieldGroups_[1]->texts;
    group.shown = false;
    slot(fieldGroups_, entry) = group;
    giveIdIfNew(entry);
    notify([entry](LevelObserver &o) { o.fieldGroupCreated(entry); });
}

void Level::destroyEntry(int entry)
{
    // With the marker gone first, an entry that has a group still has its identity when
    // markerDestroyed is announced; it is lost with the group.
    destroyMarker(entry);
    destroyFieldGroup(entry);
}

void Level::destroyMarker(int entry)
{
    if (entry >= 1 && hasMarker(entry)) {
        // The slot is emptied but not removed, so later entries keep their numbers; closing the
        // gap is up to the caller.
        markers_[static_cast<std::size_t>(entry)].reset();
        dropIdIfGone(entry);
        announceMarkerDestroyed(entry);
    }
}

void Level::destroyFieldGroup(int entry)
{
    if (entry >= 2 && hasFieldGroup(entry)) {
        fieldGroups_[static_cast<std::size_t>(entry)].reset();
        dropIdIfGone(entry);
        notify([entry](LevelObserver &o) { o.fieldGroupDestroyed(entry); });
    }
}

EntryId Level::entryId(int entry) const
{
    if (entry < 1 || static_cast<std::size_t>(entry) >= ids_.size()) {
        return kNoEntryId;
    }
    return ids_[static_cast<std::size_t>(entry)];
}

int Level::entryWithId(EntryId id) const
{
    if (id == kNoEntryId) {
        return 0;
    }
    const auto found = std::find(ids_.begin(), ids_.end(), id);
    return found == ids_.end() ? 0 : static_cast<int>(found - ids_.begin());
}

void Level::restoreEntryId(int entry, EntryId id)
{
    // An entry with a marker or a group has been given an identity before, so ids_ is long enough
    // for the write below.
    if (entry < 1 || (!hasMarker(entry) && !hasFieldGroup(entry)) || entryId(entry) == id) {
        return;
    }
    ids_[static_cast<std::size_t>(entry)] = id;
    // Keeps new identities from repeating a restored one: if lastId_ is 9 and 12 is restored, the
    // next new entry gets 13.
    lastId_ = std::max(lastId_, id);
    notify([entry](LevelObserver &o) { o.entryIdChanged(entry); });
}

void Level::giveIdIfNew(int entry)
{
    const auto index = static_cast<std::size_t>(entry);
    if (index >= ids_.size()) {
        ids_.resize(index + 1, kNoEntryId);
    }
    if (ids_[index] == kNoEntryId) {
        // The count only goes up, so an entry made at a freed number is not taken for the one that
        // stood there before.
        ids_[index] = ++lastId_;
    }
}

void Level::dropIdIfGone(int entry)
{
    if (!hasMarker(entry) && !hasFieldGroup(entry)) {
        ids_[static_cast<std::size_t>(entry)] = kNoEntryId;
    }
}

// --- Field groups ----------------------------------------------------------------------------

bool Level::hasFieldGroup(int entry) const
{
    return holds(fieldGroups_, entry);
}

const FieldGroup *Level::fieldGroup(int entry) const
{
    return hasFieldGroup(entry) ? &*fieldGroups_[static_cast<std::size_t>(entry)] : nullptr;
}

int Level::highestFieldGroup() const
{
    return highestHeld(fieldGroups_);
}

const std::string &Level::field(int entry, Field which) const
{
    const FieldGroup *group = fieldGroup(entry);
    return group ? group->texts[fieldIndex(which)] : kEmptyText;
}

void Level::setField(int entry, Field which, const std::string &text)
{
    // The rule runs after the text is stored and announced. A rule that sets the same text again
    // gets false here, so it does not start itself anew.
    if (storeField(entry, which, text)) {
        runEditRule(*this, entry, which);
    }
}

void Level::restoreField(int entry, Field which, const std::string &text)
{
    storeField(entry, which, text);
}

bool Level::storeField(int entry, Field which, const std::string &text)
{
    if (!hasFieldGroup(entry)) {
        return false;
    }
    std::string &held = fieldGroups_[static_cast<std::size_t>(entry)]->texts[fieldIndex(which)];
    if (held == text) {
        return false;
    }
    held = text;
    // The reference held is not used after this call, as an observer that creates an entry could
    // make fieldGroups_ move.
    notify([entry, which](LevelObserver &o) { o.fieldTextChanged(entry, which); });
    return true;
}

// Showing one group does not hide another; a caller that switches entries hides the old group
// itself.
void Level::setFieldGroupShown(int entry, bool shown)
{
    if (!hasFieldGroup(entry)) {
        return;
    }
    FieldGroup &group = *fieldGroups_[static_cast<std::size_t>(entry)];
    if (group.shown == shown) {
        return;
    }
    group.shown = shown;
    notify([entry](LevelObserver &o) { o.fieldGroupShownChanged(entry); });
}

// --- Markers ---------------------------------------------------------------------------------

bool Level::hasMarker(int entry) const
{
    return holds(markers_, entry);
}

const Marker *Level::marker(int entry) const
{
    return hasMarker(entry) ? &*markers_[static_cast<std::size_t>(entry)] : nullptr;
}

int Level::highestMarker() const
{
    return highestHeld(markers_);
}

Marker *Level::mutableMarker(int entry)
{
    // The template marker is fixed: nothing in the editor changes it.
    return entry >= 1 && hasMarker(entry) ? &*markers_[static_cast<std::size_t>(entry)] : nullptr;
}

template <typename Value>
void Level::setMarkerProperty(int entry, Value Marker::*property, Value value)
{
    Marker *m = mutableMarker(entry);
    // One path for the single-property setters: the member pointer picks the property, and entry 0
    // comes back as null, which protects the template.
    if (m == nullptr || m->*property == value) {
        return;
    }
    m->*property = value;
    announceMarkerChanged(entry);
}

void Level::setMarkerPicture(int entry, ObjectType picture)
{
    setMarkerProperty(entry, &Marker::picture, picture);
}
void Level::setMarkerLeft(int entry, float left)
{
    setMarkerProperty(entry, &Marker::left, left);
}
void Level::setMarkerTop(int entry, float top)
{
    setMarkerProperty(entry, &Marker::top, top);
}
void Level::setMarkerShown(int entry, bool shown)
{
    setMarkerProperty(entry, &Marker::shown, shown);
}
void Level::setMarkerEnabled(int entry, bool enabled)
{
    setMarkerProperty(entry, &Marker::enabled, enabled);
}
void Level::setMarkerSize(int entry, float width, float height)
{
    // Two separate changes: outside a batch, observers are told of the new width while the height
    // is still the old one.
    setMarkerProperty(entry, &Marker::width, width);
    setMarkerProperty(entry, &Marker::height, height);
}

void Level::restoreMarker(int entry, const Marker &marker)
{
    Marker *m = mutableMarker(entry);
    if (m == nullptr || *m == marker) {
        return;
    }
    *m = marker;
    announceMarkerChanged(entry);
}

bool Level::hasShownMarker(double n) const
{
    // A number that does not fit 16 bits, such as 40000, gives no entry and so false.
    const std::optional<std::int16_t> entry = toEntryNumber(n);
    if (!entry) {
        return false;
    }
    const Marker *m = marker(*entry);
    return m != nullptr && m->shown;
}

// --- Counters --------------------------------------------------------------------------------

const std::string &Level::counterCaption(Counter counter) const
{
    return counter == Counter::EntryCount ? entryCount_ : currentEntry_;
}

void Level::setCounter(Counter counter, double value)
{
    // Compared as text, so a value whose number text equals the caption announces nothing.
    restoreCounterCaption(counter, numberText(value));
}

void Level::restoreCounterCaption(Counter counter, const std::string &caption)
{
    std::string &held = counter == Counter::EntryCount ? entryCount_ : currentEntry_;
    if (held == caption) {
        return;
    }
    held = caption;
    notify([counter](LevelObserver &o) { o.counterChanged(counter); });
}

// --- Palette ---------------------------------------------------------------------------------

void Level::selectOption(ObjectType option)
{
    if (selectedOption_ == option) {
        return;
    }
    selectedOption_ = option;
    notify([](LevelObserver &o) { o.paletteChanged(); });
}

void Level::userSelectsOption(ObjectType option)
{
    // Only the user's click is checked; selectOption itself can select the Player while its option
    // is disabled.
    if (option == ObjectType::Player && !playerOptionEnabled_) {
        return;
    }
    selectOption(option);
}

void Level::setPlayerOptionEnabled(bool enabled)
{
    if (playerOptionEnabled_ == enabled) {
        return;
    }
    // The selection is left alone, so a disabled Player option can remain the selected one until
    // selectOption is called.
    playerOptionEnabled_ = enabled;
    notify([](LevelObserver &o) { o.paletteChanged(); });
}

bool mapHoldsAnEntry(const Level &level)
{
    // The count reads "1" on a new level without any marker, so 1 proves nothing and entry 1's
    // marker is asked for; a count of 2 is enough without it.
    return level.hasMarker(1) || readLenient(level.counterCaption(Counter::EntryCount)) > 1;
}

} // namespace grhw
