// Argument records of control operations that code of this library calls by slot number. The control
// classes live in the library above this one, so the host reaches them only through their tables; an
// operation whose optional arguments do not fit a call by number takes one of these records instead.
// Members left empty are "not given".
#pragma once
#include <windows.h>

#include <cstdint>
#include <optional>

namespace ex {

// Ex_Control.setBounds, slot 15 of every control class: setBounds(control, const BoundsArgs*).
struct BoundsArgs {
    std::optional<std::int32_t> x, y, width, height;
    std::optional<bool> redraw;   // default true
};
inline constexpr int kControlSetBoundsSlot = 15;
// Ex_Control.focusable, slot 11: focusable(control, value, given) -> the current value.
inline constexpr int kControlFocusableSlot = 11;

// Ex_Label.create, slot 42: create(label, HWND parent, x, y, width, height, const char* text,
// const LabelCreateArgs*) -> the label's handle. Without the record (null) every option is left out.
struct LabelCreateArgs {
    std::optional<std::uint32_t> textColor;     // ARGB; default black at alpha 210
    std::int32_t backGradient = 0;
    std::uint32_t backColor = 0;                 // ARGB
    std::uint32_t backColor2 = 0;                // ARGB
    std::int32_t multiLine = 0;
    std::int32_t adaptiveColor = 0;
    const char* fontFace = nullptr;              // null: not given
    std::optional<float> fontSize;
    std::optional<std::int32_t> fontStyle;
    std::int32_t alignment = 0;
    std::int32_t trimming = 0;
    std::int32_t textEffect = 0;
    std::uint32_t textEffectColor = 0;           // ARGB
    std::int32_t border = 0;
    std::optional<bool> visible;                 // default true
};
inline constexpr int kLabelCreateSlot = 42;
// Ex_Label.textW, slot 44: textW(label, const rt::ByteBlock* utf16, given, ...) -> copy of the text.
inline constexpr int kLabelTextWSlot = 44;

// Ex_Picture.createFromIcon, slot 42: createFromIcon(picture, HWND parent, x, y, width, height,
// HICON icon) -> the picture's handle; its further options are left out here.
inline constexpr int kPictureCreateFromIconSlot = 42;

// Ex_CaptionButton.create, slot 42: create(button, HWND parent, x, y, width, height, kind) -> handle.
inline constexpr int kCaptionButtonCreateSlot = 42;

}  // namespace ex
