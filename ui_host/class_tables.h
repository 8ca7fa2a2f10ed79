// Tables of operations per revision. Each class of the layer has one table per revision: index 0 for
// revision 1, index 1 for revision 2; an object built for a revision takes that revision's table.
// A class names its slots in an enum in slot order and pins every one with EX_SLOT_AT, so a slot that
// moves is a compile-time failure.
#pragma once
#include <cstddef>

#include "ui_host/object_model.h"

#define EX_SLOT_AT(name, n) static_assert((name) == (n), #name " must be slot " #n)

namespace ex {

inline std::size_t revisionIndex(const UiModule& module) {
    return &module == &uiRevision2 ? 1 : 0;
}

// A table for the revision with slots 0 (releaseMembers) and 1 (clone) filled; every other slot is
// empty until its class fills it.
template <std::size_t N>
ClassTable<N> classTable(UiModule& module, const char* name, Operation releaseMembers,
                         Operation clone) {
    ClassTable<N> table{{&module, name}, {}};
    table.slots[0] = releaseMembers;
    table.slots[1] = clone;
    return table;
}

template <std::size_t N>
ClassTable<N>& tableFor(ClassTable<N> (&tables)[2], const UiModule& module) {
    return tables[revisionIndex(module)];
}

}  // namespace ex
