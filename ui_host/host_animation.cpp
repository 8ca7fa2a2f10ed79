/*
 * Runs the host window's animations. playShowAnimation and playCloseAnimation each own a Frame, a
 * scoped buffer of the window's size, which every frame is cleared, filled by blending the host's
 * back buffer at a constant alpha, presented, and followed by pause. Neither function takes the
 * host: they find it again from the window for the busy flag and for blur, so a host detached
 * during an animation is simply not found. fadeInStep runs on its own from a timer whose id is the
 * host handle. show and presentArea read the host record and hand its fields to these routines.
 */
#include "ui_host/host_animation.h"

#include <objidl.h>
#include <gdiplus.h>

#include <algorithm>
#include <climits>
#include <optional>

#include "platform/runtime/runtime.h"
#include "ui_host/composition.h"
#include "ui_host/host.h"
#include "ui_host/host_paint.h"
#include "ui_host/module.h"

namespace ex {

namespace {

namespace gp = Gdiplus::DllExports;

// Both colours have alpha 0, so a cleared frame is invisible wherever nothing is blended onto it.
// The white one serves fades, swells, shrinks and close wipes; the black one only the show wipes.
constexpr Gdiplus::ARGB kClearWhite = 0x00FFFFFF;   // 0xFFFFFF at alpha 0
constexpr Gdiplus::ARGB kClearBlack = 0x00000000;

// The host attached to the window now; null when there is none (or the window is gone).
Ex_Host* attachedHost(HWND window) { return hostOf(findHostOfWindow(window)); }

// The host is found again from the window, so once the window's destruction has detached it this
// does nothing.
void setBusy(HWND window, std::int32_t busy) {
    if (Ex_Host* host = attachedHost(window)) host->busy = busy;
}

// Blur behind for the window's host, through its revision's module; nothing without a host.
void blurBehind(HWND window, int left, int top, int right, int bottom, int corner, int frameStyle,
                int windowAlpha) {
    if (const UiModule* module = moduleOfHandle(findHostOfWindow(window)))
        enableBlurBehind(*module, window, left, top, right, bottom, corner, frameStyle, windowAlpha);
}

// GdiAlphaBlend with a constant alpha and no per-pixel alpha ({AC_SRC_OVER, 0, alpha, 0}).
void blend(HDC target, int x, int y, int width, int height, HDC source, int sx, int sy, int sw, int sh,
           int alpha) {
    // Empty or inverted rectangles never reach GdiAlphaBlend; the first reveal frame, with offset
    // 0, blends no band here.
    if (width <= 0 || height <= 0 || sw <= 0 || sh <= 0) return;
    // Clamping keeps the BYTE cast from wrapping, since 256 would otherwise become 0.
    const BLENDFUNCTION function{AC_SRC_OVER, 0, static_cast<BYTE>(std::clamp(alpha, 0, 255)), 0};
    GdiAlphaBlend(target, x, y, width, height, source, sx, sy, sw, sh, function);
}
// The same place of source and target.
void blendInPlace(HDC target, HDC source, int x, int y, int width, int height, int alpha) {
    blend(target, x, y, width, height, source, x, y, width, height, alpha);
}

// Truncates toward zero, so in the swell of close kind 2 the offset −0.75 of the first frame
// becomes 0, and −1.5 of the second becomes −1.
int truncated(double value) { return static_cast<int>(value); }

// The temporary buffer of one animation: W × H with its own graphics.
class Frame {
public:
    // Built against the screen (null reference DC). recreateGraphics frees what the members held
    // first, which is why they start null.
    Frame(HWND window, int width, int height) : window_(window), size_{width, height} {
        recreateGraphics(window, nullptr, width, height, &dc_, &graphics_, &bitmap_, &oldBitmap_);
    }
    // Runs on every way out of the animation blocks, including the early return after a destroyed
    // window.
    ~Frame() { deleteGraphicsAndBuffer(window_, &dc_, &graphics_, &bitmap_, &oldBitmap_); }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    HDC dc() const { return dc_; }
    const Ex_Size& size() const { return size_; }
    int width() const { return size_.width; }
    int height() const { return size_.height; }

    // Flushing GDI+ and then GDI makes the cleared pixels final before GdiAlphaBlend reads or
    // writes the same bitmap.
    void clear(Gdiplus::ARGB colour) {
        if (graphics_) {
            gp::GdipGraphicsClear(graphics_, colour);
            gp::GdipFlush(graphics_, Gdiplus::FlushIntentionSync);
        }
        GdiFlush();
    }
    void blendWhole(HDC source, int alpha) {
        blendInPlace(dc_, source, 0, 0, size_.width, size_.height, alpha);
    }
    // The whole source stretched into the rectangle.
    void blendInto(HDC source, int x, int y, int width, int height, int alpha) {
        blend(dc_, x, y, width, height, source, 0, 0, size_.width, size_.height, alpha);
    }
    // Pending GDI drawing is flushed before UpdateLayeredWindow reads the buffer.
    void present() {
        GdiFlush();
        presentLayered(window_, dc_, size_);
    }

private:
    HWND window_;
    Ex_Size size_;
    HDC dc_ = nullptr;
    Gdiplus::GpGraphics* graphics_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HBITMAP oldBitmap_ = nullptr;
};

// The whole window rectangle, frame included, because the layered picture covers all of it.
Ex_Size windowSize(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// Sleeps, then handles pending messages; false when the window was destroyed meanwhile.
bool pause(HWND window, int milliseconds) {
    // A negative time becomes no sleep, but messages are still handled.
    rt::sleep(std::max(milliseconds, 0));
    rt::doEvents();
    return IsWindow(window) != FALSE;
}

// Square frames (style 0) get no corner diameter; every other style gets 5.
std::optional<int> roundDiameter(int frameStyle) {
    return frameStyle ? std::optional<int>(5) : std::nullopt;
}

// The fade buffer (fields 41-43) goes when the fade-in ends.
void releaseFadeBuffer(HWND window, Ex_Host* host) {
    // The fields are nulled so a later tick or detach does not free the same objects twice.
    freeBackBuffer(window, host->fadeDc, host->fadeBitmap, host->fadeOldBitmap);
    host->fadeDc = nullptr;
    host->fadeBitmap = host->fadeOldBitmap = nullptr;
}

}  // namespace

void CALLBACK fadeInStep(HWND window, UINT, UINT_PTR timerId, DWORD) {
    const auto handle = reinterpret_cast<Handle>(timerId);
    // Only the host the window still leads to is touched: after a detach the handle may name a
    // released object, and then the tick only stops its timer.
    Ex_Host* host = findHostOfWindow(window) == handle ? hostOf(handle) : nullptr;
    // Without a back buffer or a size there is nothing to blend from.
    if (!host || !host->bufferDc || !host->size) {
        KillTimer(window, timerId);
        if (host) {   // nothing to blend from: the fade ends here, as at its last tick
            releaseFadeBuffer(window, host);
            host->busy = 0;
        }
        return;
    }
    const int width = host->size->width, height = host->size->height;
    // windowAlpha −1 marks an ordinary window. A layered window shows only what
    // UpdateLayeredWindow is given, so its fade builds up in the fade buffer instead of the window
    // DC.
    const bool layered = host->windowAlpha != -1;
    HDC target = layered ? host->fadeDc : host->windowDc;
    // The previous tick's result is presented before this tick's blend. The last step is shown by
    // presenting the back buffer itself.
    if (layered && host->fadeDc) presentLayered(window, host->fadeDc, *host->size);

    // The alpha runs 51, 102, 153, 204, 255: five ticks, each blended over the result of the ones
    // before.
    host->fadeAlpha = std::min(host->fadeAlpha + 51, 255);
    if (target) {
        GdiFlush();
        blendInPlace(target, host->bufferDc, 0, 0, width, height, host->fadeAlpha);
    }
    if (host->fadeAlpha < 255) return;

    KillTimer(window, timerId);
    releaseFadeBuffer(window, host);
    if (layered) presentLayered(window, host->bufferDc, *host->size);
    host->busy = 0;
}

void presentArea(Handle handle, const Ex_RectF* rect, Word given) {
    Ex_Host* host = hostOf(handle);
    if (!host || !host->size) return;
    const Ex_RectF whole{0, 0, static_cast<float>(host->size->width),
                         static_cast<float>(host->size->height)};
    // The rectangle counts only when `given` is nonzero, and it is presented at full alpha.
    presentRect(host->window, handle, given && rect ? *rect : whole, 255);
}

void show(Handle handle, Word kind, Word duration, Word durationGiven) {
    rt::doEvents();
    Ex_Host* host = hostOf(handle);
    if (!host || !host->size || !IsWindow(host->window)) return;
    HWND window = host->window;
    if (kind == 0) {
        // The blur rectangle, inset 6 and 5 with corner 6, is the same one the show animation asks
        // for after its last frame.
        if (host->blurBehind)
            enableBlurBehind(*moduleOf(host), window, 6, 6, host->size->width - 5,
                             host->size->height - 5, 6, host->frameStyle, host->windowAlpha);
        ShowWindow(window, SW_SHOWNORMAL);
        return;
    }
    playShowAnimation(window, host->bufferDc, host->windowAlpha, static_cast<int>(kind),
                      host->blurBehind, host->frameStyle, durationGiven ? duration : 200);
    // Messages handled during the animation may have destroyed the window (and so detached the host).
    if (!IsWindow(window) || findHostOfWindow(window) != handle) return;
    presentArea(handle, nullptr, 0);
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void setCloseAnimation(Handle handle, Word kind) {
    if (Ex_Host* host = hostOf(handle)) host->closeAnimation = static_cast<std::int32_t>(kind);
}

void playShowAnimation(HWND window, HDC source, int windowAlpha, int kind, int blur, int frameStyle,
                       std::int64_t duration) {
    if (!IsWindow(window)) return;
    const Ex_Size size = windowSize(window);
    const int width = size.width, height = size.height;
    // An ordinary window becomes layered and gets a round region just for the animation.
    // Afterwards only the layered style is taken away again.
    const bool ordinary = windowAlpha == -1;
    if (ordinary) {
        setWindowStyleBits(window, WS_EX_LAYERED, true);
        setWindowRoundRegion(window, width, height, 6, roundDiameter(frameStyle));
    }
    setBusy(window, 1);
    {
        Frame frame(window, width, height);
        // The transparent first frame is presented before ShowWindow, so the window appears empty
        // instead of showing stale content.
        frame.clear(kClearWhite);
        frame.present();
        ShowWindow(window, SW_SHOWNORMAL);

        constexpr int kFrames = 10;
        // The step is 25, so frame i blends at 25 × (i − 1), from 0 to 225. The full blend after
        // the loop supplies 255.
        constexpr int kAlphaStep = 255 / kFrames;
        // Each of the ten frames sleeps a tenth of the duration: 200 ms gives 20 ms.
        const int frameSleep = static_cast<int>(std::clamp<std::int64_t>(duration / kFrames, 0, INT_MAX));
        if (blur) blurBehind(window, 0, 0, 0, 0, 0, 0, windowAlpha);

        bool alive = true;
        for (int i = 1; i <= kFrames && alive; ++i) {
            const int alpha = kAlphaStep * (i - 1);
            if (kind == 1) {
                frame.clear(kClearWhite);
                frame.blendWhole(source, alpha);
                frame.present();
                alive = pause(window, frameSleep);
            } else if (kind == 7) {
                // dx spreads a tenth of the width over ten frames. For a width of 400, dx is 4, so
                // frame 1 (k = 9) is inset 36 px on each side and frame 10 not at all. Its sleeps
                // run from 10 ms down to 1 ms, whatever the duration.
                const int dx = truncated(width * 0.1 / kFrames), dy = truncated(height * 0.1 / kFrames);
                const int k = kFrames - i;
                frame.clear(kClearWhite);
                frame.blendInto(source, dx * k, dy * k, width - 2 * dx * k, height - 2 * dy * k, alpha);
                frame.present();
                alive = pause(window, 11 - i);
            } else {
                const int extent = (kind == 3 || kind == 4) ? width : height;
                // Kinds 3 and 4 wipe across the width, the others across the height. The band
                // reaches 9 steps at the last frame, and the full blend after the loop covers the
                // rest.
                const int step = extent / kFrames;
                frame.clear(kClearBlack);
                drawRevealFrame(window, source, frame.dc(), size, alpha, step * (i - 1), kind);
                frame.present();
                alive = pause(window, frameSleep);
            }
        }
        // The frame is still freed on return, but the layered style and the busy flag are left
        // alone because the window is gone.
        if (!alive) return;   // the window is gone, and its host was detached with it

        frame.clear(kClearWhite);
        frame.blendWhole(source, 255);
        frame.present();
        if (blur) blurBehind(window, 6, 6, width - 5, height - 5, 6, frameStyle, windowAlpha);
    }
    if (ordinary) clearWindowStyleBits(window, WS_EX_LAYERED, true);
    setBusy(window, 0);
}

void drawRevealFrame(HWND, HDC source, HDC target, const Ex_Size& size, int alpha, int offset,
                     int side) {
    const int width = size.width, height = size.height;
    switch (side) {
    case 3: blendInPlace(target, source, 0, 0, offset, height, alpha); break;
    case 4: blendInPlace(target, source, width - offset, 0, offset, height, alpha); break;
    case 5: blendInPlace(target, source, 0, 0, width, offset, alpha); break;
    default: blendInPlace(target, source, 0, height - offset, width, offset, alpha); break;
    }
    // Soft edge: line j lies at offset + j − 1 and gets alpha × (101 − j) / 100. At alpha 100 that
    // is 100 for j = 1 and 1 for j = 100. Lines that fall outside the window are skipped.
    for (int j = 1; j <= 100; ++j) {
        const int line = offset + j - 1;
        const int lineAlpha = truncated(alpha / 100.0 * (101 - j));
        const bool columns = side == 3 || side == 4;
        const int at = side == 3 ? line : side == 4 ? width - line : side == 5 ? line : height - line;
        if (at < 0 || at >= (columns ? width : height)) continue;
        if (columns)
            blendInPlace(target, source, at, 0, 1, height, lineAlpha);
        else
            blendInPlace(target, source, 0, at, width, 1, lineAlpha);
    }
}

void drawWipeFrame(HWND window, HDC source, HDC target, const Ex_Size& size, int alpha, int offset,
                   int side, int blur, int frameStyle) {
    const int width = size.width, height = size.height;
    // The blur rectangle starts 100 lines past the removed part, beyond the fading edge, so it
    // covers only what is still shown.
    if (blur) {
        switch (side) {
        case 3: blurBehind(window, std::min(offset + 100, width - 5), 6, width - 5, height - 5, 6, frameStyle, alpha); break;
        case 4: blurBehind(window, 6, 6, std::max(6, width - offset - 100), height - 5, 6, frameStyle, alpha); break;
        case 5: blurBehind(window, 6, offset + 100, width - 5, height - 5, 6, frameStyle, alpha); break;
        default: blurBehind(window, 6, 6, width - 5, std::max(6, height - offset - 100), 6, frameStyle, alpha); break;
        }
    }
    const bool columns = side == 3 || side == 4;
    const int extent = columns ? width : height;
    const int remain = extent - offset;
    // With an extent of 300 and an offset of 100, remain is 200 and fade 100. Lines j below 100
    // keep full alpha; from 100 to 200 they fade to 0 next to the removed side.
    const int fade = remain - 100;
    for (int j = 1; j <= remain; ++j) {
        const int lineAlpha = j < fade ? alpha : truncated(alpha / 100.0 * (remain - j));
        const int at = side == 3 ? width - j : side == 4 ? j : side == 5 ? height - j : j;
        if (at < 0 || at >= extent) continue;
        if (columns)
            blendInPlace(target, source, at, 0, 1, height, lineAlpha);
        else
            blendInPlace(target, source, 0, at, width, 1, lineAlpha);
    }
    GdiFlush();
    presentLayered(window, target, size);
}

void playCloseAnimation(HWND window, HDC source, int windowAlpha, int kind, int blur, int frameStyle) {
    if (kind == 0 || !IsWindow(window)) return;
    const Ex_Size size = windowSize(window);
    const int width = size.width, height = size.height;
    bool alive = true;
    {
        Frame frame(window, width, height);
        frame.clear(kClearWhite);
        frame.blendWhole(source, 255);
        // The first frame holds the whole picture at full alpha, so the change to layered shows no
        // jump.
        if (windowAlpha == -1) setWindowStyleBits(window, WS_EX_LAYERED, true);
        frame.present();
        setBusy(window, 1);

        constexpr int kFrames = 15;
        // The step is 17, so frame i blends at 255 − 17i, which reaches 0 at frame 15.
        constexpr int kAlphaStep = 255 / kFrames;
        auto fadeFrame = [&](int x, int y, int w, int h, int alpha, int milliseconds) {
            frame.clear(kClearWhite);
            frame.blendInto(source, x, y, w, h, alpha);
            frame.present();
            alive = pause(window, milliseconds);
        };
        if (blur && (kind == 1 || kind == 2 || kind == 7))
            blurBehind(window, 0, 0, 0, 0, 6, frameStyle, windowAlpha);

        if (kind == 1) {
            for (int i = 1; i <= kFrames && alive; ++i)
                fadeFrame(0, 0, width, height, 255 - kAlphaStep * i, 10);
        } else if (kind == 2) {
            int shrink = 0;
            for (int i = 1; i <= 20 && alive; ++i) {
                // The alpha falls from 243 to 15 and the sleep from 15 to 10 ms. Frames 1–3 (1.5i
                // ≤ 5) swell by 1.5i px around the centre. Later frames shrink by 2 px each from
                // 10 px larger: frame 4 has x = −4 and a width of width + 8.
                const int alpha = 255 - 12 * i;
                const int pause = std::max(10, 16 - i);
                if (1.5 * i <= 5) {
                    const double grow = 1.5 * i;
                    fadeFrame(truncated(-grow / 2), truncated(-grow / 2), truncated(width + grow),
                              truncated(height + grow), alpha, pause);
                } else {
                    shrink += 2;
                    fadeFrame(shrink / 2 - 5, shrink / 2 - 5, width + 10 - shrink, height + 10 - shrink,
                              alpha, pause);
                }
            }
        } else if (kind == 7) {
            // The inset grows by dx per frame from 0, and the sleep falls from 12 ms to a floor of
            // 1 ms from frame 12 on.
            const int dx = truncated(width * 0.1 / kFrames), dy = truncated(height * 0.1 / kFrames);
            for (int i = 1; i <= kFrames && alive; ++i)
                fadeFrame(dx * (i - 1), dy * (i - 1), width - 2 * dx * (i - 1), height - 2 * dy * (i - 1),
                          255 - kAlphaStep * i, std::max(1, 13 - i));
        } else {
            const int extent = (kind == 3 || kind == 4) ? width : height;
            const int step = extent / kFrames;
            for (int i = 1; i <= kFrames && alive; ++i) {
                frame.clear(kClearWhite);
                // The offset is step × i, so the last frame has removed 15 steps, nearly the whole
                // extent.
                drawWipeFrame(window, source, frame.dc(), size, 255 - kAlphaStep * i, step * i, kind,
                              blur, frameStyle);
                alive = pause(window, 8);
            }
        }
        if (alive) {
            // A last empty frame leaves the layered window fully transparent for the caller to
            // hide.
            frame.clear(kClearWhite);
            frame.present();
        }
    }
    // A destroyed window took its host with it, so the flag is reset only for a live one.
    if (alive) setBusy(window, 0);
}

void fillHostAnimationSlots(ClassTable<HostSlotCount>& table) {
    // fadeInStep is a CALLBACK timer procedure, not a host operation, so it is stored through
    // storeSystemRoutine; the others are wrapped by op.
    storeSystemRoutine(table, kHostFadeInStepSlot, &fadeInStep);
    table.slots[HostPresentArea] = op(&presentArea);
    table.slots[HostShow] = op(&show);
    table.slots[HostSetCloseAnimation] = op(&setCloseAnimation);
}

}  // namespace ex
