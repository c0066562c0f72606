#pragma once

#include "model/entry.h"

namespace grhw {

enum class Counter
{
    EntryCount,  // shown by the label NumOFObj
    CurrentEntry // shown by the label Obj
};

// What a view of the level listens to. Every change the model makes is announced once, after it
// has been made, so a view only ever copies the model's state into its widgets.
class LevelObserver
{
public:
    virtual ~LevelObserver() = default;

    virtual void fieldGroupCreated(int /*entry*/) {}
    virtual void fieldGroupDestroyed(int /*entry*/) {}
    virtual void fieldGroupShownChanged(int /*entry*/) {}
    virtual void fieldTextChanged(int /*entry*/, Field /*field*/) {}

    virtual void markerCreated(int /*entry*/) {}
    virtual void markerDestroyed(int /*entry*/) {}
    virtual void markerChanged(int /*entry*/) {}
    // The entry number now belongs to another entry (renumbering), with its own id.
    virtual void entryIdChanged(int /*entry*/) {}

    virtual void counterChanged(Counter /*counter*/) {}
    virtual void paletteChanged() {}
};

} // namespace grhw
