// The editing history on the model, for a level of 99 entries (the Player and 98 enemies):
//   memory - HistoryMemory: what 1,000 keystroke steps (each a step of its own) add to the heap,
//            the history's records and steps included, counted by this program's operator new;
//   time   - each action with its step next to Undo and Redo of that step: a keystroke, a
//            placement (the 99th entry), a drop of a dragged marker, Delete Entry and New.
// An action cannot be repeated without taking it back, so the action benchmarks time the action
// and its Undo; the Undo-and-Redo benchmarks time one of each. Undo costs no more than the
// action when UndoRedo/2 <= Action+Undo - UndoRedo/2.

#include "model/entry_deletion.h"
#include "model/level.h"
#include "model/level_history.h"
#include "model/marker_drag.h"
#include "model/menu_commands.h"
#include "model/navigation.h"
#include "model/placement.h"
#include "support/fake_ports.h"

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

// --- Heap accounting -------------------------------------------------------------------------
// The live bytes this program holds on the heap through operator new; malloc_usable_size counts
// what each block really takes.

namespace {
std::atomic<long long> liveHeapBytes{0};
} // namespace

void *operator new(std::size_t size)
{
    void *block = std::malloc(size == 0 ? 1 : size);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    liveHeapBytes += static_cast<long long>(malloc_usable_size(block));
    return block;
}

void operator delete(void *block) noexcept
{
    if (block != nullptr) {
        liveHeapBytes -= static_cast<long long>(malloc_usable_size(block));
        std::free(block);
    }
}

void operator delete(void *block, std::size_t) noexcept
{
    operator delete(block);
}

namespace {

using namespace grhw;

constexpr int kEntries = 99;

// A level of kEntries placed on the map, the last one current, and its history.
struct EditedLevel
{
    EditedLevel()
    {
        place(1500, 2000);
        for (int i = 1; i < kEntries; ++i) {
            if (i % 2 == 0) {
                level.userSelectsOption(ObjectType::Bunker);
            } else {
                level.userSelectsOption(ObjectType::Gunner);
            }
            place(static_cast<float>(300 + 90 * i), static_cast<float>(500 + 80 * i));
        }
    }
    void place(float x, float y)
    {
        history.recordStep(stepLabels::placement(level),
                           [&] { mapMouseUp(level, MouseButton::Left, x, y); });
    }
    // One key typed at the end of a field, or the last character taken away, as its own step.
    void keystroke(int entry, bool add)
    {
        std::string text = level.field(entry, Field::Rank);
        if (add) {
            text += '1';
        } else {
            text.pop_back();
        }
        history.editField(entry, Field::Rank, text);
        history.endEditRun();
    }

    testing::RecordingMessagePort messages; // only the Player's placement shows one
    Level level{messages};
    LevelHistory history{level};
};

void HistoryMemory(benchmark::State &state)
{
    long long added = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto edited = std::make_unique<EditedLevel>();
        const long long before = liveHeapBytes;
        state.ResumeTiming();
        // Entries by turns, so every keystroke is a step of its own.
        for (int i = 0; i < 1000; ++i) {
            edited->keystroke(2 + i % (kEntries - 1), true);
        }
        state.PauseTiming();
        added = liveHeapBytes - before;
        if (edited->history.undoCount() != 1000) {
            state.SkipWithError("the keystrokes were not 1,000 steps");
        }
        edited.reset();
        state.ResumeTiming();
    }
    state.counters["heap_KiB"] = static_cast<double>(added) / 1024.0;
    state.counters["bytes_per_step"] = static_cast<double>(added) / 1000.0;
}
BENCHMARK(HistoryMemory)->Unit(benchmark::kMillisecond)->Iterations(5);

// --- Time ------------------------------------------------------------------------------------

// Undo and Redo of the latest step, once each per iteration: twice what one Undo costs.
void undoAndRedoEachIteration(benchmark::State &state, EditedLevel &edited)
{
    for (auto _ : state) {
        edited.history.undo();
        edited.history.redo();
    }
}

void KeystrokeAndUndo(benchmark::State &state)
{
    EditedLevel edited;
    for (auto _ : state) {
        edited.keystroke(50, true);
        edited.history.undo();
    }
}
BENCHMARK(KeystrokeAndUndo);

void UndoRedoKeystroke(benchmark::State &state)
{
    EditedLevel edited;
    edited.keystroke(50, true);
    undoAndRedoEachIteration(state, edited);
}
BENCHMARK(UndoRedoKeystroke);

// The 99th entry is placed: the level holds 98 before it.
void PlacementAndUndo(benchmark::State &state)
{
    EditedLevel edited;
    edited.history.undo();
    for (auto _ : state) {
        edited.place(9000, 9000);
        edited.history.undo();
    }
}
BENCHMARK(PlacementAndUndo);

void UndoRedoPlacement(benchmark::State &state)
{
    EditedLevel edited;
    undoAndRedoEachIteration(state, edited);
}
BENCHMARK(UndoRedoPlacement);

void DropMarker(EditedLevel &edited)
{
    edited.history.recordStep(stepLabels::drag(edited.level, 40),
                              [&] { dropMarker(edited.level, 40, 7000, 3000); });
}

void DropAndUndo(benchmark::State &state)
{
    EditedLevel edited;
    for (auto _ : state) {
        DropMarker(edited);
        edited.history.undo();
    }
}
BENCHMARK(DropAndUndo);

void UndoRedoDrop(benchmark::State &state)
{
    EditedLevel edited;
    DropMarker(edited);
    undoAndRedoEachIteration(state, edited);
}
BENCHMARK(UndoRedoDrop);

// Entry 2 deleted: all 97 later entries move down one number.
void DeleteEntryAndUndo(benchmark::State &state)
{
    EditedLevel edited;
    markerClick(edited.level, 2);
    for (auto _ : state) {
        edited.history.recordStep(stepLabels::kDeleteEntry,
                                  [&] { deleteCurrentEntry(edited.level); });
        edited.history.undo();
    }
}
BENCHMARK(DeleteEntryAndUndo);

void UndoRedoDeleteEntry(benchmark::State &state)
{
    EditedLevel edited;
    markerClick(edited.level, 2);
    edited.history.recordStep(stepLabels::kDeleteEntry, [&] { deleteCurrentEntry(edited.level); });
    undoAndRedoEachIteration(state, edited);
}
BENCHMARK(UndoRedoDeleteEntry);

void NewAndUndo(benchmark::State &state)
{
    EditedLevel edited;
    for (auto _ : state) {
        edited.history.recordStep(stepLabels::kNew, [&] { newLevel(edited.level); });
        edited.history.undo();
    }
}
BENCHMARK(NewAndUndo);

void UndoRedoNew(benchmark::State &state)
{
    EditedLevel edited;
    edited.history.recordStep(stepLabels::kNew, [&] { newLevel(edited.level); });
    undoAndRedoEachIteration(state, edited);
}
BENCHMARK(UndoRedoNew);

} // namespace

BENCHMARK_MAIN();
