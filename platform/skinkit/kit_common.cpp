/*
 * Shared helpers for the kit's controls: a font per underline choice, made on first use and kept;
 * a process-wide flag for focus cues; and Tab navigation. moveFocus lists the window's children
 * from the bottom of the z-order up, then tries each in turn after `from` for one that has
 * WS_TABSTOP, is enabled and can be seen. It sets the cue flag before it gives that child the
 * focus, so the control it focuses can read the flag while handling the focus.
 */
#include "kit_common.h"

#include <cwchar>
#include <vector>

namespace skin::detail {

namespace {
constexpr wchar_t kFontFace[] = L"宋体";
constexpr int kFontPixels = 12;

// Enumeration callback: any family reported means the face exists. Returning 0 stops the
// enumeration after the first match.
int CALLBACK noteFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
    *reinterpret_cast<bool*>(found) = true;
    return 0;
}

// "宋体" when the system has it, else the face of the caption font.
void chooseFace(wchar_t (&face)[LF_FACESIZE]) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(wanted.lfFaceName, kFontFace, LF_FACESIZE - 1);
    bool found = false;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, noteFamily, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    if (found) {
        // Copies at most LF_FACESIZE - 1 characters, so the terminator comes from the caller's
        // zero-filled array; when the caption font cannot be read either, `face` is left as it
        // was.
        std::wcsncpy(face, kFontFace, LF_FACESIZE - 1);
        return;
    }
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        std::wcsncpy(face, metrics.lfCaptionFont.lfFaceName, LF_FACESIZE - 1);
}

bool cuesShown = false;
}  // namespace

HFONT textFont(bool underlined) {
    // Slot 1 holds the underlined font. The fonts are never deleted; if creation fails the slot
    // stays null and the next call tries again.
    static HFONT fonts[2] = {};
    HFONT& font = fonts[underlined ? 1 : 0];
    if (!font) {
        LOGFONTW description{};
        // A negative height asks GDI for the character height in pixels rather than the cell
        // height.
        description.lfHeight = -kFontPixels;
        description.lfWeight = FW_NORMAL;
        description.lfUnderline = underlined ? TRUE : FALSE;
        description.lfCharSet = DEFAULT_CHARSET;
        description.lfQuality = DEFAULT_QUALITY;
        chooseFace(description.lfFaceName);
        font = CreateFontIndirectW(&description);
    }
    return font;
}

bool focusCuesShown() {
    return cuesShown;
}

void showFocusCues(bool shown) {
    cuesShown = shown;
}

bool shownInWindow(HWND window, HWND control) {
    if (!IsWindowVisible(control)) return false;
    RECT client, own, common;
    GetClientRect(window, &client);
    GetWindowRect(control, &own);
    // With a null source, the control's screen rectangle is mapped into the window's client
    // coordinates, its two corners treated as two POINTs.
    MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&own), 2);
    return IntersectRect(&common, &client, &own) != FALSE;
}

void moveFocus(HWND window, HWND from, bool backwards) {
    // Each control is created on top of the earlier ones: from the bottom up is creation order.
    std::vector<HWND> children;
    int current = -1;
    HWND first = GetWindow(window, GW_CHILD);
    HWND child = first ? GetWindow(first, GW_HWNDLAST) : nullptr;
    for (; child; child = GetWindow(child, GW_HWNDPREV)) {
        // `current` stays -1 when `from` is not a child, for example the window itself.
        if (child == from) current = static_cast<int>(children.size());
        children.push_back(child);
    }
    const int count = static_cast<int>(children.size());
    for (int step = 1; step <= count; ++step) {
        // Wrapping, e.g. count 4: forward from index 3 gives (4 % 4 + 4) % 4 = 0, and backward
        // from index 0 gives (-1 % 4 + 4) % 4 = 3. With no current, forward tries 0 up and
        // backward count - 1 down. `from` itself comes up last (step == count), so it keeps the
        // focus when nothing else qualifies.
        int index = current < 0 ? (backwards ? count - step : step - 1)
                                : ((current + (backwards ? -step : step)) % count + count) % count;
        HWND candidate = children[index];
        if ((GetWindowLongW(candidate, GWL_STYLE) & WS_TABSTOP) && IsWindowEnabled(candidate) &&
            shownInWindow(window, candidate)) {
            showFocusCues(true);
            SetFocus(candidate);
            return;
        }
    }
}

bool flagFrom(const rt::Value& value, bool& flag) {
    // When the value is refused, `flag` is left unchanged.
    if (value.kind != rt::ValueKind::Integer || (value.number != 0 && value.number != 1)) return false;
    flag = value.number == 1;
    return true;
}

}  // namespace skin::detail
