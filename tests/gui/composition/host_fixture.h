// A host's surfaces built the way attaching a host builds them (32-bit bottom-up DIB sections in memory
// DCs, a GDI+ graphics on the back buffer's DC, a background layer of a known colour, the revision's
// scratch surface), and hand-built control records linked as the control tree links them, with a
// test class whose handleMessage logs every consultation and answers as the test tells it.
#pragma once
#include "tests/support/test_images.h"

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "platform/runtime/memory.h"
#include "ui_controls/control_record.h"
#include "ui_host/composition.h"
#include "ui_host/host_record.h"
#include "ui_host/module.h"
#include "ui_host/private_messages.h"
#include "ui_host/redraw_queue.h"

namespace comptest {

namespace gp = Gdiplus::DllExports;
using namespace ex;

// A 32-bit bottom-up DIB section selected into a memory DC, made as attach makes the back buffer:
// without asking for the bits pointer. The bits are read through the section itself (GetObject).
class Dib {
public:
    Dib(int width, int height) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        info.bmiHeader.biSizeImage = width * height * 4;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
    }
    ~Dib() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    HGDIOBJ oldBitmap() const { return old_; }
    int width() const { return width_; }
    int height() const { return height_; }

    std::uint32_t* bits() const {
        GdiFlush();
        DIBSECTION section{};
        GetObjectW(bitmap_, sizeof section, &section);
        return static_cast<std::uint32_t*>(section.dsBm.bmBits);
    }
    // The pixel at (x, y) from the top, as stored: premultiplied 0xAARRGGBB.
    std::uint32_t at(int x, int y) const { return bits()[std::size_t(height_ - 1 - y) * width_ + x]; }
    void fill(std::uint32_t premultiplied) {
        std::uint32_t* p = bits();
        for (int i = 0; i < width_ * height_; ++i) p[i] = premultiplied;
    }
    void fillRect(int x, int y, int w, int h, std::uint32_t premultiplied) {
        std::uint32_t* p = bits();
        for (int row = y; row < y + h; ++row)
            for (int col = x; col < x + w; ++col) p[std::size_t(height_ - 1 - row) * width_ + col] = premultiplied;
    }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
};

// A GDI+ graphics on a DC with the settings of the host's back-buffer graphics.
inline Gdiplus::GpGraphics* graphicsOnDc(HDC dc) {
    Gdiplus::GpGraphics* graphics = nullptr;
    gp::GdipCreateFromHDC(dc, &graphics);
    if (graphics) {
        gp::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
        gp::GdipSetTextRenderingHint(graphics, Gdiplus::TextRenderingHintAntiAliasGridFit);
    }
    return graphics;
}

// GDI+ start-up and the revision-1 scratch surface, once per test program.
class Environment : public ::testing::Environment {
public:
    void SetUp() override {
        Gdiplus::GdiplusStartupInput input;
        ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
        scratch_ = new Dib(400, 300);
        uiRevision1.scratchDc = scratch_->dc();
        uiRevision1.scratchBitmap = scratch_->bitmap();
        uiRevision1.scratchOldBitmap = scratch_->oldBitmap();
        uiRevision1.scratchGraphics = graphicsOnDc(scratch_->dc());
    }
    void TearDown() override {
        gp::GdipDeleteGraphics(uiRevision1.scratchGraphics);
        uiRevision1.scratchGraphics = nullptr;
        uiRevision1.scratchDc = nullptr;
        delete scratch_;
    }

private:
    ULONG_PTR token_ = 0;
    Dib* scratch_ = nullptr;
};

inline const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new Environment);

// Colours as the back buffer stores them (premultiplied; opaque ones are the plain colour).
inline constexpr std::uint32_t kBlue = 0xFF0000FF, kRed = 0xFFFF0000, kGreen = 0xFF00FF00,
                               kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

inline int channel(std::uint32_t pixel, int shift) { return int(pixel >> shift) & 0xFF; }
// Each channel within `tolerance` of the expected one.
inline ::testing::AssertionResult closeTo(std::uint32_t actual, std::uint32_t expected, int tolerance = 2) {
    for (int shift : {0, 8, 16, 24})
        if (std::abs(channel(actual, shift) - channel(expected, shift)) > tolerance)
            return ::testing::AssertionFailure() << std::hex << "pixel 0x" << actual << ", expected 0x"
                                                 << expected << " (±" << std::dec << tolerance << ")";
    return ::testing::AssertionSuccess();
}

// A host (revision 1) with the members composition uses (size, redraw queue) and its surfaces; `window` 0 for composition without a screen.
class HostSurfaces {
public:
    HostSurfaces(int width, int height, std::uint32_t background, int windowAlpha = -1,
                 HWND window = nullptr)
        : buffer(width, height), backgroundLayer(width, height) {
        object_ = buildObject<Ex_Host>(tableFor(hostClassTables, uiRevision1));
        Ex_Host& h = host();
        h.size = static_cast<Ex_Size*>(rt::allocate(sizeof(Ex_Size)));
        h.redrawQueue = buildRedrawQueue(uiRevision1);
        h.window = window;
        h.self = handle();
        h.windowDc = window ? GetDC(window) : nullptr;
        h.bufferDc = buffer.dc();
        h.bufferBitmap = buffer.bitmap();
        h.bufferOldBitmap = static_cast<HBITMAP>(buffer.oldBitmap());
        h.bufferGraphics = graphicsOnDc(buffer.dc());
        h.backgroundDc = backgroundLayer.dc();
        h.backgroundBitmap = backgroundLayer.bitmap();
        h.backgroundOldBitmap = static_cast<HBITMAP>(backgroundLayer.oldBitmap());
        h.windowAlpha = windowAlpha;
        h.size->width = width;
        h.size->height = height;
        backgroundLayer.fill(background);
        buffer.fill(background);
        initRedrawQueue(queue(), window, handle(), h.bufferGraphics);
    }
    ~HostSurfaces() {
        Ex_Host& h = host();
        if (h.clipRegion) gp::GdipDeleteRegion(h.clipRegion);
        gp::GdipDeleteGraphics(h.bufferGraphics);
        if (h.windowDc) ReleaseDC(h.window, h.windowDc);
        releaseObject(queue());
        rt::release(h.size);
        rt::release(object_);
    }
    HostSurfaces(const HostSurfaces&) = delete;
    HostSurfaces& operator=(const HostSurfaces&) = delete;

    Handle handle() { return &object_; }
    Ex_Host& host() { return *static_cast<Ex_Host*>(object_); }
    Gdiplus::GpGraphics* graphics() { return host().bufferGraphics; }
    Handle queue() { return &host().redrawQueue; }
    Ex_RedrawQueue& queueRecord() { return *static_cast<Ex_RedrawQueue*>(host().redrawQueue); }

    void blit(const Ex_RectF& dirty, bool present = false) {
        blitDirtyRect(host().window, dirty, handle(), graphics(), present);
    }
    void blitAll(bool present = false) {
        blit({0, 0, float(buffer.width()), float(buffer.height())}, present);
    }

    Dib buffer;
    Dib backgroundLayer;

private:
    void* object_ = nullptr;
};

// One consultation of a test control's handleMessage.
struct Consultation {
    int id;
    Word message, wParam, lParam;
};

// Class fields of the test control.
struct TestControl {
    Ex_Control base;               // fields 1-28
    Int32Field id;                 // 29
    Word answer;                   // 30 what handleMessage answers
};
EX_FIELD_AT(TestControl, id, 29);
EX_FIELD_AT(TestControl, answer, 30);

// Every consultation in order, and what a control does when it is consulted (by id).
inline std::vector<Consultation> consultations;
inline std::map<int, std::function<void(const Consultation&)>> onConsulted;

inline Word testHandleMessage(Handle self, Handle control, Word message, Word wParam, Word lParam) {
    (void)self;
    auto& record = *static_cast<TestControl*>(*control);
    const Consultation c{record.id, message, wParam, lParam};
    consultations.push_back(c);
    if (auto hook = onConsulted.find(record.id); hook != onConsulted.end() && hook->second) {
        auto run = hook->second;   // the hook may change the map
        run(c);
    }
    return record.answer;
}

inline ClassTable<41> testControlTable = [] {
    ClassTable<41> table{{&uiRevision1, "TestControl"}, {}};
    table.slots[SlotHandleMessage] = op(&testHandleMessage);
    return table;
}();

using qorv_test::solidBitmap;

// Hand-built controls of one host, linked as the control tree links them (host fields 22/23, control
// fields 3, 14-17). The variables behind the handles stay in place until the set goes.
class Controls {
public:
    explicit Controls(HostSurfaces& host) : host_(host) {
        consultations.clear();
        onConsulted.clear();
    }
    ~Controls() {
        for (void*& variable : variables_) {
            auto* c = static_cast<TestControl*>(variable);
            if (c->base.bitmap) gp::GdipDisposeImage(c->base.bitmap);
            if (c->base.snapshot) gp::GdipDisposeImage(c->base.snapshot);
            rt::release(c->base.bounds);
            rt::release(c);
        }
        onConsulted.clear();
    }
    Controls(const Controls&) = delete;
    Controls& operator=(const Controls&) = delete;

    // A visible, enabled control at alpha 255 whose bitmap is its size in one colour; last in its list.
    Handle add(int id, Ex_RectF bounds, Gdiplus::ARGB colour, Handle parent = nullptr) {
        auto* c = static_cast<TestControl*>(rt::allocate(sizeof(TestControl)));
        variables_.push_back(c);
        Handle handle = &variables_.back();
        c->base.table = testControlTable.slots;
        c->base.self = handle;
        c->base.host = host_.handle();
        c->base.visible = 1;
        c->base.alpha = 255;
        c->base.bounds = static_cast<Ex_RectF*>(rt::allocate(sizeof(Ex_RectF)));
        *c->base.bounds = bounds;
        c->base.bitmap = solidBitmap(int(bounds.width), int(bounds.height), colour);
        c->id = id;
        c->answer = -1;
        c->base.parent = parent;
        Handle& first = parent ? of(parent).firstChild : host_.host().firstChild;
        Handle& last = parent ? of(parent).lastChild : host_.host().lastChild;
        if (last) {
            of(last).nextSibling = handle;
            c->base.prevSibling = last;
        } else {
            first = handle;
        }
        last = handle;
        return handle;
    }

    static Ex_Control& of(Handle handle) { return static_cast<TestControl*>(*handle)->base; }
    static TestControl& test(Handle handle) { return *static_cast<TestControl*>(*handle); }

    // The ids consulted with the message, in order.
    static std::vector<int> consulted(Word message) {
        std::vector<int> ids;
        for (const Consultation& c : consultations)
            if (c.message == message) ids.push_back(c.id);
        return ids;
    }

private:
    HostSurfaces& host_;
    std::deque<void*> variables_;
};

}  // namespace comptest
