// Show, close and fade animations of a host window. The fade-in is a 50 ms window timer that lays
// the new back buffer over the old picture in five steps of alpha 51. The show and close animations
// are loops inside the call: each frame is blended (GdiAlphaBlend, constant alpha, no per-pixel
// alpha) from the back buffer into a temporary buffer of the window's size and handed to the window
// with UpdateLayeredWindow; between frames the thread sleeps briefly and handles pending messages.
// An ordinary window is layered for the time of the animation. While an animation runs the host's
// busy flag (field 9) is 1, so nothing else presents over the frames.
//
// Every loop has a fixed number of frames, and ends early when the window is destroyed by a message
// handled between frames; then neither the window nor its host is touched again.
//
// Kinds (show / close): 0 none / none; 1 fade in, 10 frames / fade out, 15 frames; 2 wipe from the
// bottom / swell then shrink while fading, 20 frames; 3 from the left edge / vanish from the left;
// 4 from the right; 5 from the top; 6 and any other value from the bottom; 7 grow from the centre /
// shrink to the centre.
#pragma once
#include <windows.h>

#include <cstdint>

#include "ui_host/geometry.h"
#include "ui_host/host_record.h"
#include "ui_host/object_model.h"

namespace ex {

// Slot 5, the fade-in's timer routine (timer id = the host's handle). Each tick: a layered window
// first presents its fade buffer (host fields 41-43, holding the picture so far); field 44 grows by
// 51 up to 255; the back buffer is blended over the fade buffer (layered) or straight onto the window
// DC (ordinary) at that alpha. At 255 the timer stops, the fade buffer is freed, a layered window
// gets the back buffer itself and field 9 returns to 0. A tick for a window whose host is gone (no
// longer the window's "Ex_Wnd_Control") only stops its timer.
void CALLBACK fadeInStep(HWND window, UINT message, UINT_PTR timerId, DWORD time);

// Slot 20: presents the rectangle of the back buffer (the whole window when not given).
void presentArea(Handle host, const Ex_RectF* rect, Word given);

// Slot 21: handles pending messages, then shows the window. Kind 0: blur behind (when the host asks
// for it) and ShowWindow only. Other kinds: playShowAnimation over `duration` ms (200 when not
// given), then the whole back buffer is presented and the window redrawn.
void show(Handle host, Word kind, Word duration, Word durationGiven);

// Slot 22: field 33 = the kind the window procedure plays on WM_CLOSE.
void setCloseAnimation(Handle host, Word kind);

// The show animation of `window` from the source DC (the host's back buffer). Shows the window.
void playShowAnimation(HWND window, HDC source, int windowAlpha, int kind, int blur, int frameStyle,
                       std::int64_t duration);
// The close animation; leaves a layered window fully transparent (the caller hides it). Kind 0 does
// nothing.
void playCloseAnimation(HWND window, HDC source, int windowAlpha, int kind, int blur, int frameStyle);

// One frame of an appearing wipe: the revealed band of `offset` lines from the side (3 left, 4 right,
// 5 top, other bottom) at `alpha`, then a soft edge of 100 lines fading out beyond it.
void drawRevealFrame(HWND window, HDC source, HDC target, const Ex_Size& size, int alpha, int offset,
                     int side);
// One frame of a vanishing wipe, presented: what is left after `offset` lines are gone from the side,
// opaque at `alpha` away from the edge and fading to 0 over the last 100 lines before it. With the
// blur flag the blur region follows the part still shown.
void drawWipeFrame(HWND window, HDC source, HDC target, const Ex_Size& size, int alpha, int offset,
                   int side, int blur, int frameStyle);

// Stores the operations above in slots 5, 20, 21 and 22 of a host class table.
void fillHostAnimationSlots(ClassTable<HostSlotCount>& table);

}  // namespace ex
