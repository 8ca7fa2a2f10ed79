// The base of the kit's controls that have a child window of their own: the window, its double-
// buffered painting over the parent's background, pointer tracking, Tab and the visible property.
#pragma once
#include <windows.h>

#include "platform/runtime/controls.h"

namespace skin::detail {

class ChildControl : public rt::Control {
public:
    ~ChildControl() override;
    HWND handle() const override { return hwnd_; }

protected:
    explicit ChildControl(const rt::ControlSite& site);

    // Creates the control's window (a visible child with `style` added); false when it cannot.
    bool createWindow(DWORD style);
    // Paints the control's look into `dc`, which already holds the parent's background; `size` is
    // the control's client rectangle.
    virtual void draw(HDC dc, const RECT& size) = 0;
    // The control's own handling of a message of its window before the common one; true when done
    // (then `result` is the answer). The object may be gone after a handler ran through an event:
    // touch no member after raising one.
    virtual bool onMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // The pointer over the control: the cursor it shows, and whether presses go through it to the
    // window below (a control without input of its own).
    virtual HCURSOR cursor() const;
    virtual bool passesPointerThrough() const { return false; }
    // Called when the pointer enters or leaves the control.
    virtual void hoverChanged() { redraw(); }

    // Repaints the control on the screen now.
    void redraw();
    bool hovered() const { return hovered_; }
    bool focused() const { return hwnd_ && GetFocus() == hwnd_; }
    // Shows or hides the control at once; a hidden control takes no input and leaves the focus.
    bool writeVisible(const rt::Value& value);
    void readVisible(rt::Value& out) const;

    const rt::ControlTemplate& source_;
    const rt::UnitRef unit_;
    const HWND parent_;
    HWND hwnd_ = nullptr;

private:
    static LRESULT CALLBACK windowProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void paintBuffered(HDC target);
    void trackPointer(LPARAM position);
    bool hovered_ = false;
};

}  // namespace skin::detail
