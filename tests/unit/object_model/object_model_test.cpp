/*
 * Tests the object model's numbered access: a built object's first word points at its class
 * table's slots, its fields are read and written by number, and its methods are called by slot
 * number. releaseObject calls slot 0 and clears the caller's variable. A timer procedure stored in
 * a slot is read back with its system type, and callMethod returns 0 for that slot without calling
 * it.
 */
#include "ui_host/object_model.h"

#include <gtest/gtest.h>

namespace {

struct Sample {
    ex::Operation* table;
    EX_WORD ex::Word first;
    EX_WORD float second;
};
EX_FIELD_AT(Sample, first, 1);
EX_FIELD_AT(Sample, second, 2);

// Slot 2's method adds its argument to field 1, so once field 1 holds 40, callMethod(h, 2, 2)
// gives 40 + 2 = 42.
ex::Word answer(ex::Handle self, ex::Word a) { return ex::getRecordField(self, 1) + a; }
ex::Word releaseCount = 0;
// Slot 0's routine counts its calls, which shows that releaseObject called it exactly once.
ex::Word release(void*) { return ++releaseCount; }
ex::ClassTable<3> sampleTable{{nullptr, "Sample"}, {ex::op(&release), nullptr, ex::op(&answer)}};

TEST(ObjectModel, FieldsAndSlotsByNumber) {
    void* variable = ex::buildObject<Sample>(sampleTable);
    ex::Handle h = &variable;
    EXPECT_EQ(ex::getRecordField(h, 0), reinterpret_cast<ex::Word>(sampleTable.slots));
    ex::setRecordField(h, 1, 40);
    EXPECT_EQ(static_cast<Sample*>(variable)->first, 40);
    EXPECT_EQ(ex::callMethod(h, 2, 2), 42);
    EXPECT_EQ(ex::callMethod(h, 1), 0);          // empty slot: no call
    EXPECT_EQ(ex::callMethod(nullptr, 2, 2), 0); // zero handle
    void* empty = nullptr;
    EXPECT_EQ(ex::getRecordField(&empty, 1), 0);
    ex::releaseObject(h);
    EXPECT_EQ(variable, nullptr);
    EXPECT_EQ(releaseCount, 1);
}

int ticks = 0;
void CALLBACK countTick(HWND, UINT, UINT_PTR, DWORD) { ++ticks; }

TEST(ObjectModel, ASystemRoutineInASlotGoesToTheSystemAndIsNeverCalledByNumber) {
    ex::ClassTable<3> table{{nullptr, "WithTimer"}, {ex::op(&release), nullptr, nullptr}};
    // The slot's number carries the TIMERPROC type, which storeSystemRoutine and systemRoutine
    // both take, so the routine comes back with the system's calling convention.
    constexpr ex::SystemSlot<TIMERPROC> timerSlot{2};
    ex::storeSystemRoutine(table, timerSlot, &countTick);
    void* variable = ex::buildObject<Sample>(table);
    ex::Handle h = &variable;
    EXPECT_EQ(ex::systemRoutine(h, timerSlot), &countTick);
    EXPECT_EQ(ex::callMethod(h, 2, 1, 2, 3), 0);
    EXPECT_EQ(ticks, 0);
    // The system calls it with its own convention.
    ex::systemRoutine(h, timerSlot)(nullptr, WM_TIMER, 1, 0);
    EXPECT_EQ(ticks, 1);
    ex::releaseObject(h);
}

}  // namespace
