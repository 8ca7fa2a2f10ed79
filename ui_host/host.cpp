/*
 * Attaches a host record to an existing window and later detaches it. attachToWindow gives the
 * window a back buffer and a background buffer, makes sure the module's shared scratch surface is
 * large enough, and sets up the redraw queue, the caption controls and a tooltip. It then
 * subclasses the window through a generated thunk that carries the host handle into the host's
 * window routine. detach restores the saved window procedure before it destroys the controls and
 * frees the buffers, and it frees the thunk last. handleSize rebuilds the buffers at the window's
 * new outer size and repaints. The busy flag is raised while the caption controls are built and
 * for the whole of detach.
 */
#include "ui_host/host.h"

#include <windows.h>
#include <commctrl.h>
#include <dwmapi.h>

#include <algorithm>
#include <cstring>

#include "platform/runtime/memory.h"
#include "platform/runtime/text.h"
#include "platform/runtime/value_array.h"
#include "ui_host/composition.h"
#include "ui_host/control_args.h"
#include "ui_host/drawing.h"
#include "ui_host/host_input.h"
#include "ui_host/host_paint.h"
#include "ui_host/host_record.h"
#include "ui_host/module.h"
#include "ui_host/redraw_queue.h"
#include "ui_host/text_image.h"

namespace ex {

namespace gp = Gdiplus::DllExports;

namespace {

// The redraw queue is embedded in the host record; its address serves as the handle for
// callMethod.
Handle queueOf(Ex_Host* host) { return addressOf(host->redrawQueue); }

// Releases every caption button object of field 47 and empties the array.
void releaseCaptionButtons(Ex_Host* host) {
    std::intptr_t* items = rt::arrayItems(host->captionButtons);
    for (std::size_t i = 0, n = rt::arrayCount(host->captionButtons); i < n; ++i) {
        void* button = reinterpret_cast<void*>(items[i]);
        releaseObject(&button);
    }
    rt::release(host->captionButtons);
    // An empty array is left in place, so later appends and releases always find a valid array.
    host->captionButtons = rt::makeArray();
}

void releaseHotKeys(Ex_Host* host) {
    // Each hot-key entry is freed as raw memory, and the array is then replaced by an empty one.
    std::intptr_t* items = rt::arrayItems(host->hotKeys);
    for (std::size_t i = 0, n = rt::arrayCount(host->hotKeys); i < n; ++i)
        rt::release(reinterpret_cast<void*>(items[i]));
    rt::release(host->hotKeys);
    host->hotKeys = rt::makeArray();
}

// The caption buttons: the previous ones are released, then one new button per caption-button bit
// of the style, in the order of kinds 4, 8, 16, ..., 256, placed right to left from 12 pixels inside
// the right edge (39 wide for close, 28 for the others). Their class lives in the controls library:
// the module's builder makes the objects and `create` is reached by slot number.
void createCaptionButtons(Ex_Host* host, HWND window) {
    releaseCaptionButtons(host);
    UiModule* module = moduleOf(host);
    if (!module || !module->buildCaptionButton) return;
    // Every object is in the array before the first is created: a button's handle is the address of
    // its array item, which must not move once the control tree links to it.
    for (Word kind = 4; kind <= 256; kind <<= 1)
        if (host->style & kind)
            rt::arrayAppend(host->captionButtons,
                            reinterpret_cast<std::intptr_t>(module->buildCaptionButton(*module)));
    std::intptr_t* items = rt::arrayItems(host->captionButtons);
    std::size_t index = 0;
    // Example: for a width of 800 with the close bit set, close sits at x = 800 − 12 − 39 = 749,
    // and the next set kind sits at 749 − 28 = 721.
    int x = host->size->width - 12;
    for (Word kind = 4; kind <= 256; kind <<= 1) {
        if (!(host->style & kind)) continue;
        const int width = kind == 4 ? 39 : 28;   // the close button is wider
        x -= width;
        // Both loops walk the same bits in the same order, so each array item pairs with the kind
        // it was built for; every button is 19 high at y 7.
        callMethod(reinterpret_cast<Handle>(&items[index++]), kCaptionButtonCreateSlot,
                   reinterpret_cast<Word>(window), x, 7, width, 19, kind);
    }
}

// The window icon, the title label and the caption buttons, by the style bits. Their classes live in
// the controls library and are reached by slot number; while a class has no such operation the call
// does nothing.
void createCaption(Ex_Host* host, HWND window) {
    if (host->style & StyleIcon) {
        Handle icon = addressOf(host->icon);
        // The icon control is 16 × 16 at (11, 11) and is made from the window's small icon, or
        // from its class's small icon.
        callMethod(icon, kPictureCreateFromIconSlot, reinterpret_cast<Word>(window), 11, 11, 16, 16,
                   reinterpret_cast<Word>(getWindowIcon(window, false)));
        callMethod(icon, kControlFocusableSlot, 0, 1);
    }
    if (host->style & StyleTitle) {
        rt::TextValue caption = getWindowCaption(window);
        LabelCreateArgs options;
        // White at alpha 250 gives 0xFAFFFFFF.
        options.textColor = argbFromColour(0xFFFFFF, 250);
        options.multiLine = 0;
        options.adaptiveColor = 1;
        options.trimming = 3;      // StringTrimmingEllipsisCharacter
        options.textEffect = 3;    // soft halo
        // The label is placed at x 0, y 9 with width 0 and height 18, and the caption text and
        // options are passed by address.
        callMethod(addressOf(host->title), kLabelCreateSlot, reinterpret_cast<Word>(window), 0, 9, 0,
                   18, reinterpret_cast<Word>(caption), reinterpret_cast<Word>(&options));
        // The caption text belongs to this routine and is released once the call returns.
        rt::release(caption);
    }
    createCaptionButtons(host, window);
}

void createTooltip(Ex_Host* host) {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_BAR_CLASSES};   // registers "tooltips_class32"
    InitCommonControlsEx(&controls);
    host->tooltipWindow = CreateWindowExW(0, L"tooltips_class32", L"",
                                          WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, 0, 0, 0, 0,
                                          nullptr, nullptr, nullptr, nullptr);
    // The tooltip is kept topmost without being activated, so tips show above the host window.
    if (host->tooltipWindow)
        SetWindowPos(host->tooltipWindow, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE);
    host->toolInfo->size = kToolInfoSize;
    // With TTF_SUBCLASS the tooltip subclasses the tool window to see its mouse messages; this
    // routine only fills the record and adds no tool.
    host->toolInfo->flags = TTF_SUBCLASS;
    host->toolInfo->window = host->window;
    // Setting a maximum tip width lets long tips wrap at 1024 pixels instead of staying on one
    // line.
    SendMessageW(host->tooltipWindow, TTM_SETMAXTIPWIDTH, 0, 1024);
}

}  // namespace

// --- thunk ------------------------------------------------------------------------------------

void* makeWndProcThunk(Handle host, HostWindowProcedure routine) {
#if defined(__i386__)
    // call +4 (pushes the address of the data word) / routine / pop ecx /
    // mov dword [esp+4], host (the window argument) / jmp [ecx]
    unsigned char code[20] = {0xE8, 0x04, 0x00, 0x00, 0x00, 0, 0, 0, 0, 0x59,
                              0xC7, 0x44, 0x24, 0x04, 0, 0, 0, 0, 0xFF, 0x21};
    const auto target = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(routine));
    const auto self = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(host));
    std::memcpy(code + 5, &target, 4);
    std::memcpy(code + 14, &self, 4);
#elif defined(__x86_64__)
    // mov rcx, host (the window argument) / mov rax, routine / jmp rax
    unsigned char code[22] = {0x48, 0xB9, 0, 0, 0, 0, 0, 0, 0, 0, 0x48,
                              0xB8, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xE0};
    const auto self = reinterpret_cast<std::uint64_t>(host);
    const auto target = reinterpret_cast<std::uint64_t>(routine);
    std::memcpy(code + 2, &self, 8);
    std::memcpy(code + 12, &target, 8);
#else
#error "window-procedure thunks exist for x86 and x86-64 only"
#endif
    // The code must run from executable memory, and null is returned when none can be had.
    void* thunk = allocExecutableMemory(sizeof code);
    if (!thunk) return nullptr;
    std::memcpy(thunk, code, sizeof code);
    // The instruction cache is flushed so the processor runs the bytes just written.
    FlushInstructionCache(GetCurrentProcess(), thunk, sizeof code);
    return thunk;
}

// --- buffers ----------------------------------------------------------------------------------

void freeBackBuffer(HWND, HDC dc, HBITMAP bitmap, HBITMAP oldBitmap) {
    // The old bitmap is selected back first, because GDI does not delete a bitmap that is still
    // selected into a DC.
    if (dc && oldBitmap) SelectObject(dc, oldBitmap);
    if (bitmap) DeleteObject(bitmap);
    if (dc) DeleteDC(dc);
}

BITMAPINFO dibInfo32(int width, int height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;   // rows bottom-up
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    // Example: 800 × 600 at 4 bytes per pixel gives 1 920 000 bytes.
    info.bmiHeader.biSizeImage = static_cast<DWORD>(width) * static_cast<DWORD>(height) * 4;
    return info;
}

void createBackBuffer(HWND window, HDC reference, int width, int height, HDC* dc, HBITMAP* bitmap,
                      HBITMAP* oldBitmap) {
    // Whatever the three slots hold is freed first, so the call can be repeated on every resize.
    freeBackBuffer(window, *dc, *bitmap, *oldBitmap);
    *dc = CreateCompatibleDC(reference);
    const BITMAPINFO info = dibInfo32(width, height);
    *bitmap = CreateDIBSection(*dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    *oldBitmap = *dc && *bitmap ? static_cast<HBITMAP>(SelectObject(*dc, *bitmap)) : nullptr;
}

void recreateGraphics(HWND window, HDC, int width, int height, HDC* dc,
                      Gdiplus::GpGraphics** graphics, HBITMAP* bitmap, HBITMAP* oldBitmap) {
    // The graphics is deleted before its DC is replaced and freed.
    if (*graphics) gp::GdipDeleteGraphics(*graphics);
    *graphics = nullptr;
    // The reference DC argument is not used: the buffer DC is made compatible with the screen.
    createBackBuffer(window, nullptr, width, height, dc, bitmap, oldBitmap);
    if (*dc && gp::GdipCreateFromHDC(*dc, graphics) == Gdiplus::Ok) {
        // Each newly built buffer graphics draws shapes and text anti-aliased.
        gp::GdipSetSmoothingMode(*graphics, Gdiplus::SmoothingModeAntiAlias);
        gp::GdipSetTextRenderingHint(*graphics, Gdiplus::TextRenderingHintAntiAliasGridFit);
    }
}

void deleteGraphicsAndBuffer(HWND window, HDC* dc, Gdiplus::GpGraphics** graphics, HBITMAP* bitmap,
                             HBITMAP* oldBitmap) {
    if (*graphics) gp::GdipDeleteGraphics(*graphics);
    freeBackBuffer(window, *dc, *bitmap, *oldBitmap);
    *graphics = nullptr;
    *dc = nullptr;
    *bitmap = nullptr;
    *oldBitmap = nullptr;
}

void ensureScratchSurface(UiModule& module, int width, int height) {
    // The scratch surface only grows. Example: at 800 × 600, a request for 1024 × 500 rebuilds it
    // at 1024 × 600, while a request for 640 × 480 keeps it as it is.
    if (module.scratchBitmap) {
        BITMAP current{};
        GetObjectW(module.scratchBitmap, sizeof current, &current);
        if (width <= current.bmWidth && height <= std::abs(current.bmHeight)) return;
        width = std::max<int>(width, current.bmWidth);
        height = std::max<int>(height, std::abs(current.bmHeight));
    }
    // The module keeps the old bitmap untyped, so a typed local goes through recreateGraphics and
    // is written back afterwards.
    auto oldBitmap = static_cast<HBITMAP>(module.scratchOldBitmap);
    recreateGraphics(nullptr, nullptr, width, height, &module.scratchDc, &module.scratchGraphics,
                     &module.scratchBitmap, &oldBitmap);
    module.scratchOldBitmap = oldBitmap;
}

// --- window styles, blur, caption -----------------------------------------------------------

void setWindowStyleBits(HWND window, LONG bits, bool extended) {
    const int index = extended ? GWL_EXSTYLE : GWL_STYLE;
    const LONG style = GetWindowLongW(window, index);
    // The style is written only when none of the bits is set; if any one of them is already set,
    // nothing changes.
    if (!(style & bits)) SetWindowLongW(window, index, style | bits);
}

void clearWindowStyleBits(HWND window, LONG bits, bool extended) {
    const int index = extended ? GWL_EXSTYLE : GWL_STYLE;
    const LONG style = GetWindowLongW(window, index);
    // All the bits are cleared as soon as any one of them is set.
    if (style & bits) SetWindowLongW(window, index, style & ~bits);
}

bool hasWindowStyleBits(HWND window, LONG bits, bool extended) {
    return (GetWindowLongW(window, extended ? GWL_EXSTYLE : GWL_STYLE) & bits) != 0;
}

Word enableBlurBehind(const UiModule& module, HWND window, int left, int top, int right, int bottom,
                      int corner, int frameStyle, int windowAlpha) {
    // Blur is applied only on OS major version 6, never for frame style 1 or for a window alpha of
    // −1; 0 then means nothing was done.
    if (module.osMajorVersion != 6 || frameStyle == 1 || windowAlpha == -1) return 0;
    BOOL composition = FALSE;
    if (FAILED(DwmIsCompositionEnabled(&composition)) || !composition) return 0;
    // The region has corner × corner rounded corners and is deleted right after the DWM call.
    HRGN region = CreateRoundRectRgn(left, top, right, bottom, corner, corner);
    DWM_BLURBEHIND blur{};
    blur.dwFlags = DWM_BB_ENABLE | DWM_BB_BLURREGION;
    blur.fEnable = TRUE;
    blur.hRgnBlur = region;
    DwmEnableBlurBehindWindow(window, &blur);
    if (region) DeleteObject(region);
    // The result is 1 once composition is on, even if the DWM call itself fails.
    return 1;
}

rt::TextValue getWindowCaption(HWND window) {
    // Captions are cut at 511 characters, and the zeroed buffer gives an empty text when the call
    // fails.
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return rt::textFromWide(text);
}

// --- attach, detach, size -------------------------------------------------------------------

Word attachToWindow(Handle handle, HWND window, const AttachArgs* given) {
    Ex_Host* host = hostOf(handle);
    // The call is refused for a missing host, an invalid window, or the window the host already
    // has.
    if (!host || !window || !IsWindow(window) || window == host->window) return 0;
    // A host serves one window at a time: it is attached anew only once its window is gone.
    if (host->thunk && IsWindow(host->window)) return 0;
    UiModule* module = moduleOf(host);
    // The thunk comes first, so that a refusal leaves the window as it was.
    void* thunk = makeWndProcThunk(handle, systemRoutine(handle, kHostWindowProcSlot));
    if (!thunk) return 0;

    const AttachArgs defaults;
    const AttachArgs& args = given ? *given : defaults;
    const std::int32_t alpha = args.alpha.value_or(-1);
    // An explicit blur flag takes effect only together with an alpha; without the flag, blur
    // follows OS major version 6.
    const bool blurBehind = args.blurBehind ? (alpha != -1 && *args.blurBehind)
                                            : module->osMajorVersion == 6;

    if (args.backgroundSource) host->backgroundSource = *args.backgroundSource;
    host->window = window;
    host->windowAlpha = alpha;
    host->imagePlacement = args.placement.value_or(0);
    host->edgeGradients = args.edgeGradients.value_or(true);
    host->frameStyle = args.frameStyle.value_or(7);
    // WS_THICKFRAME is read here, before the frame styles are cleared below.
    host->resizable = args.resizable.value_or(hasWindowStyleBits(window, WS_THICKFRAME));
    host->dragMove = args.dragMove.value_or(true);
    host->blurBehind = blurBehind;
    host->showOption = args.showOption.value_or(1);
    *host->nineGrid = args.nineGrid.value_or(Ex_Rect{});

    std::uint32_t style = args.style.value_or(0);
    // An explicit style of 0 leaves the system menu alone and gets no automatic caption parts.
    if (!args.style || style != 0) setWindowStyleBits(window, WS_SYSMENU);
    if (!args.style || (style & StyleAutoCaption)) {
        style |= StyleIcon | StyleTitle | StyleCloseButton;
        // The maximize and minimize boxes are read before they are removed below, so the window's
        // own boxes decide which buttons appear.
        if (hasWindowStyleBits(window, WS_MAXIMIZEBOX)) style |= StyleMaximizeButton;
        if (hasWindowStyleBits(window, WS_MINIMIZEBOX)) style |= StyleMinimizeButton;
    }
    // StyleFrame is always added, whatever style was given.
    host->style = style | StyleFrame;

    setWindowStyleBits(window, WS_POPUP);
    host->self = handle;
    // The property is what findHostOfWindow reads to get from the window back to this handle.
    SetPropW(window, kHostProperty, handle);
    host->cursor = module->defaultCursor;

    // The frame styles are removed here; WS_THICKFRAME returns at the end only when resizable is
    // 1.
    clearWindowStyleBits(window, WS_THICKFRAME | WS_DLGFRAME | WS_BORDER);
    if (!(host->style & StyleMinimizeButton)) clearWindowStyleBits(window, WS_MINIMIZEBOX);
    if (!(host->style & StyleMaximizeButton)) clearWindowStyleBits(window, WS_MAXIMIZEBOX);

    RECT frame{};
    GetWindowRect(window, &frame);
    *host->size = {frame.right - frame.left, frame.bottom - frame.top};
    const int width = host->size->width, height = host->size->height;
    host->windowDc = GetDC(window);

    recreateGraphics(window, host->windowDc, width, height, &host->bufferDc, &host->bufferGraphics,
                     &host->bufferBitmap, &host->bufferOldBitmap);
    createBackBuffer(window, host->windowDc, width, height, &host->backgroundDc,
                     &host->backgroundBitmap, &host->backgroundOldBitmap);
    ensureScratchSurface(*module, width, height);

    if (alpha != -1) setWindowStyleBits(window, WS_EX_LAYERED, true);

    // The queue is given the window, the host handle and the buffer graphics before the window
    // procedure is replaced.
    callMethod(queueOf(host), QueueInit, reinterpret_cast<Word>(window), reinterpret_cast<Word>(handle),
               reinterpret_cast<Word>(host->bufferGraphics));

    host->thunk = thunk;
    // The previous window procedure is kept for detach, which puts it back.
    host->oldWndProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(thunk)));

    // showOption is held at 0 while the caption is built and the first paint runs, and it is
    // restored afterwards.
    const std::int32_t showOption = host->showOption;
    host->showOption = 0;
    host->busy = 1;
    createCaption(host, window);
    host->busy = 0;

    // The first full paint uses the given image and colour, with white (0xFFFFFFFF) as the default
    // colour.
    paintAll(handle, args.image, 1, args.colour.value_or(0xFFFFFFFFu), 1, -1, 1, 0, 1);
    if (alpha != -1) {
        const Ex_RectF whole{0, 0, static_cast<float>(width), static_cast<float>(height)};
        // For a layered window, the whole rectangle is presented once at alpha 255.
        presentRect(window, handle, whole, 255);
    }
    host->showOption = showOption;

    createTooltip(host);
    if (host->resizable == 1) setWindowStyleBits(window, WS_THICKFRAME);
    return 1;
}

void detach(Handle handle, HWND) {
    Ex_Host* host = hostOf(handle);
    // There is nothing to undo unless an attach completed, which leaves both the saved procedure
    // and the thunk in place.
    if (!host || !host->oldWndProc || !host->thunk) return;
    HWND window = host->window;
    host->busy = 1;
    drainPendingControlMessages(window);
    // The saved procedure is restored before the controls are destroyed, so no further message
    // reaches the host routine through the thunk.
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(host->oldWndProc));
    callMethod(queueOf(host), QueueClear);
    destroyControlList(host->firstChild);
    deleteRegion(host->clipRegion);
    host->clipRegion = nullptr;
    // A borrowed image stays with the host it came from.
    if (!host->backgroundSource) releaseImage(&host->backgroundImage);
    host->backgroundImage = nullptr;

    if (host->tooltipWindow) {
        sendToolMessage(host->tooltipWindow, TTM_DELTOOLW, *host->toolInfo);
        DestroyWindow(host->tooltipWindow);
    }
    host->tooltipWindow = nullptr;
    // Capture is released only when the host holds capture or mouse tracking.
    if (host->capturing || host->mouseTracking) {
        host->capturing = 0;
        host->mouseTracking = 0;
        ReleaseCapture();
    }
    // The control pointers are cleared after the list is destroyed, so none is left pointing at a
    // freed control.
    host->pressedControl = nullptr;
    host->focusedControl = nullptr;
    host->hoveredControl = nullptr;
    host->focusCueControl = nullptr;
    host->lastChild = nullptr;
    host->firstChild = nullptr;
    host->style = 0;

    deleteGraphicsAndBuffer(window, &host->bufferDc, &host->bufferGraphics, &host->bufferBitmap,
                            &host->bufferOldBitmap);
    freeBackBuffer(window, host->backgroundDc, host->backgroundBitmap, host->backgroundOldBitmap);
    host->backgroundDc = nullptr;
    // Both slots are cleared together with the DC, so a later attach does not free them a second
    // time.
    host->backgroundBitmap = host->backgroundOldBitmap = nullptr;
    // A fade-in that was still running leaves its buffer behind.
    freeBackBuffer(window, host->fadeDc, host->fadeBitmap, host->fadeOldBitmap);
    host->fadeDc = nullptr;
    host->fadeBitmap = host->fadeOldBitmap = nullptr;
    // The window DC taken by attach is given back to the window.
    if (host->windowDc) ReleaseDC(window, host->windowDc);
    host->windowDc = nullptr;

    releaseHotKeys(host);
    releaseCaptionButtons(host);
    // Destroying the controls posted their last invalidations; they would be lost with the window.
    drainPendingControlMessages(window);
    RemovePropW(window, kHostProperty);
    // The thunk is freed last, once the window procedure no longer points at it.
    freeRawMemory(host->thunk);
    host->thunk = nullptr;
    host->busy = 0;
}

void handleSize(Handle handle, HWND window, Word sizeKind, Word) {
    Ex_Host* host = hostOf(handle);
    // A minimize is ignored, and an outer size that has not changed does nothing.
    if (!host || sizeKind == SIZE_MINIMIZED) return;
    RECT frame{};
    GetWindowRect(window, &frame);
    // The size is taken from the window rectangle; the WM_SIZE parameters are not used.
    int width = frame.right - frame.left, height = frame.bottom - frame.top;
    if (width == host->size->width && height == host->size->height) return;
    *host->size = {width, height};
    // The host's size routine receives the window and the new outer width and height.
    callAddress(host->sizeHandler, reinterpret_cast<Word>(window), width, height);
    // The routine may have resized the window (its WM_SIZE was handled meanwhile): the buffers are
    // built for the size the window has now.
    GetWindowRect(window, &frame);
    width = frame.right - frame.left;
    height = frame.bottom - frame.top;
    *host->size = {width, height};
    recreateGraphics(window, host->windowDc, width, height, &host->bufferDc, &host->bufferGraphics,
                     &host->bufferBitmap, &host->bufferOldBitmap);
    createBackBuffer(window, host->windowDc, width, height, &host->backgroundDc,
                     &host->backgroundBitmap, &host->backgroundOldBitmap);
    ensureScratchSurface(*moduleOf(host), width, height);
    // The repaint passes no image and uses the host's stored background colour.
    paintAll(handle, nullptr, 0, host->backgroundColor, 1, 0, 1, 1, 1);
}

}  // namespace ex
