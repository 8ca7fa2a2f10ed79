/*
 * Wraps a GDI+ string format handle in an object that also records whether it owns that handle,
 * with class tables for both revisions. createFormat must come before the accessors, which all
 * work on the stored handle through one shared get/set helper. Release and clone honour the
 * ownership flag. createControlFormat configures a handle through a temporary wrapper and hands
 * the handle out.
 */
#include "ui_controls/string_format.h"

#include "platform/runtime/memory.h"

namespace ex {

namespace gp = Gdiplus::DllExports;

namespace {

Ex_StringFormat* formatOf(Handle self) {
    // A handle points to the variable holding the object; a null handle gives no format.
    return self ? static_cast<Ex_StringFormat*>(*self) : nullptr;
}

ClassTable<StringFormatSlotCount> makeTable(UiModule& module) {
    ClassTable<StringFormatSlotCount> table = classTable<StringFormatSlotCount>(
        module, "Ex_StringFormat", op(&releaseStringFormatMembers), op(&cloneStringFormat));
    table.slots[StringFormatDeleteHandle] = op(&deleteFormatHandle);
    table.slots[StringFormatCreate] = op(&createFormat);
    table.slots[StringFormatAlignment] = op(&formatAlignment);
    table.slots[StringFormatTrimming] = op(&formatTrimming);
    table.slots[StringFormatHotkeyPrefix] = op(&formatHotkeyPrefix);
    table.slots[StringFormatFlags] = op(&formatFlags);
    table.slots[StringFormatHandle] = op(&formatHandleOf);
    return table;
}

// One combined accessor: set (returning the given value) or get (0 without a format or on failure).
template <class T, class Setter, class Getter>
Word access(Handle self, Word value, Word given, Setter set, Getter get) {
    Ex_StringFormat* f = formatOf(self);
    Gdiplus::GpStringFormat* format = f ? f->formatHandle : nullptr;
    // When a value is given, the setter's status is not checked and the given value always comes
    // back.
    if (given) {
        set(format, static_cast<T>(value));
        return value;
    }
    T current{};
    // A failed get returns 0, which cannot be told apart from a real value of 0 (for example
    // alignment Near).
    if (get(format, &current) != Gdiplus::Ok) return 0;
    return static_cast<Word>(current);
}

}  // namespace

ClassTable<StringFormatSlotCount> stringFormatClassTables[2] = {makeTable(uiRevision1),
                                                                 makeTable(uiRevision2)};

Word releaseStringFormatMembers(void* object) {
    auto* f = static_cast<Ex_StringFormat*>(object);
    // Only an owned handle is deleted; with any other ownership value the handle is left to
    // whoever holds it.
    if (f && f->ownsHandle == 1) {
        // deleteFormatHandle takes a Handle, so the object pointer is put in a local variable
        // whose address serves as one.
        void* variable = object;
        deleteFormatHandle(&variable);
    }
    return 0;
}

void* cloneStringFormat(void* object) {
    const auto* source = static_cast<const Ex_StringFormat*>(object);
    auto* copy = static_cast<Ex_StringFormat*>(rt::allocate(sizeof(Ex_StringFormat)));
    *copy = *source;
    // The word-for-word copy shares the handle; an owned one is replaced by a GDI+ clone so each
    // object deletes its own, and it stays null if cloning fails. A handle that is not owned stays
    // shared.
    if (copy->ownsHandle == 1 && copy->formatHandle) {
        copy->formatHandle = nullptr;
        gp::GdipCloneStringFormat(source->formatHandle, &copy->formatHandle);
    }
    return copy;
}

Word deleteFormatHandle(Handle self) {
    Ex_StringFormat* f = formatOf(self);
    if (f && f->formatHandle) {
        gp::GdipDeleteStringFormat(f->formatHandle);
        f->formatHandle = nullptr;
    }
    return 0;
}

Word createFormat(Handle self, Word flags, Word language, Word owns, Word ownsGiven) {
    Ex_StringFormat* f = formatOf(self);
    if (!f) return 0;
    // Without ownsGiven the new handle is owned (1).
    f->ownsHandle = ownsGiven ? static_cast<std::int32_t>(owns) : 1;
    // The deletion follows the ownership just stored: with owns 0 the previous handle is
    // overwritten without being deleted.
    if (f->ownsHandle == 1) deleteFormatHandle(self);
    Gdiplus::GpStringFormat* format = nullptr;
    const Gdiplus::Status status = gp::GdipCreateStringFormat(
        static_cast<INT>(flags), static_cast<LANGID>(language), &format);
    // On failure 0 comes back and the stored handle is unchanged (already null when an owned one
    // was deleted).
    if (status != Gdiplus::Ok || !format) return 0;
    f->formatHandle = format;
    return 1;
}

Word formatAlignment(Handle self, Word value, Word given) {
    return access<Gdiplus::StringAlignment>(self, value, given, gp::GdipSetStringFormatAlign,
                                            gp::GdipGetStringFormatAlign);
}

Word formatTrimming(Handle self, Word value, Word given) {
    return access<Gdiplus::StringTrimming>(self, value, given, gp::GdipSetStringFormatTrimming,
                                           gp::GdipGetStringFormatTrimming);
}

Word formatHotkeyPrefix(Handle self, Word value, Word given) {
    return access<INT>(self, value, given, gp::GdipSetStringFormatHotkeyPrefix,
                       gp::GdipGetStringFormatHotkeyPrefix);
}

Word formatFlags(Handle self, Word value, Word given) {
    return access<INT>(self, value, given, gp::GdipSetStringFormatFlags,
                       gp::GdipGetStringFormatFlags);
}

Gdiplus::GpStringFormat* formatHandleOf(Handle self) {
    Ex_StringFormat* f = formatOf(self);
    return f ? f->formatHandle : nullptr;
}

void* buildStringFormat(UiModule& module) {
    return buildObject<Ex_StringFormat>(tableFor(stringFormatClassTables, module));
}

Gdiplus::GpStringFormat* createControlFormat(UiModule& module, Word flags, Word alignment,
                                             Word trimming, Word hotkeyPrefix) {
    void* wrapper = buildStringFormat(module);
    // Language 0 and owns 0 given, so the wrapper does not own the handle and its release leaves
    // it in place.
    createFormat(&wrapper, flags, 0, 0, 1);
    formatAlignment(&wrapper, alignment, 1);
    formatTrimming(&wrapper, trimming, 1);
    formatHotkeyPrefix(&wrapper, hotkeyPrefix, 1);
    Gdiplus::GpStringFormat* format = formatHandleOf(&wrapper);
    // Only the wrapper goes; the returned handle is then the caller's to delete.
    releaseObject(&wrapper);
    return format;
}

}  // namespace ex
