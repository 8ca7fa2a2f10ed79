// The control side of loaded windows: factories, properties by number through the control object,
// window messages offered to controls, events raised to the handlers bound in the template.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/runtime/controls.h"
#include "platform/runtime/memory.h"
#include "platform/runtime/runtime.h"
#include "platform/runtime/text.h"

namespace {

// A small control kind: a STATIC child window. Property 8 is its text, 9 a number; a private
// message of the window is answered by the control that owns it.
constexpr UINT kAskControl = WM_APP + 7;
// Shared record of factory calls, deletions and handler calls; each test clears it so the expected
// sequences are exact.
std::vector<std::string> log;

class TestBox : public rt::Control {
public:
    // The site supplies the unit reference, skin pointer, rectangle, text and parent window; the
    // rectangle is used as client coordinates of the parent.
    explicit TestBox(const rt::ControlSite& site) : unit_(site.unit), skin_(site.source->skin) {
        const rt::Rect& r = site.source->rect;
        // A template text may be null; the window is then created with an empty title.
        wchar_t* text = rt::wideFromText(site.source->text);
        hwnd_ = CreateWindowExW(0, L"Static", text ? text : L"", WS_CHILD | WS_VISIBLE, r.x, r.y,
                                r.width, r.height, site.window, nullptr, nullptr, nullptr);
        rt::release(text);
        log.push_back(std::string("made ") + site.source->name);
    }
    // Records whether the child window still existed at deletion, so a test can see whether
    // windows go before their control objects.
    ~TestBox() override { log.push_back(IsWindow(hwnd_) ? "deleted, window alive" : "deleted"); }

    // Any other number returns false so the runtime can report the property as missing.
    bool readProperty(int property, rt::Value& out) override {
        if (property == 8) {
            wchar_t text[256];
            GetWindowTextW(hwnd_, text, 256);
            // The value carries a new runtime text; readers such as readControlText hand it on and
            // the test releases it.
            out = rt::Value{rt::ValueKind::Text, 0, rt::textFromWide(text)};
            return true;
        }
        if (property == 9) {
            out = rt::integerValue(number_);
            return true;
        }
        return false;
    }
    // A write needs the matching kind, text for 8 and integer for 9; a mismatch returns false and
    // leaves the property unchanged.
    bool writeProperty(int property, const rt::Value& value) override {
        if (property == 8 && value.kind == rt::ValueKind::Text) {
            wchar_t* text = rt::wideFromText(value.text);
            SetWindowTextW(hwnd_, text);
            rt::release(text);
            return true;
        }
        if (property == 9 && value.kind == rt::ValueKind::Integer) {
            number_ = value.number;
            return true;
        }
        return false;
    }
    HWND handle() const override { return hwnd_; }
    // Returning false leaves the message to other controls or to default handling, which is what
    // happens when wParam names no control.
    bool handleWindowMessage(UINT message, WPARAM wParam, LPARAM, LRESULT& result) override {
        if (message != kAskControl || reinterpret_cast<HWND>(wParam) != hwnd_) return false;
        // The answer comes from the control's number: the first label is control 2, so 40 + 2 =
        // 42.
        result = 40 + unit_.control;
        return true;
    }
    // Event 0 is the one the templates bind as a click.
    void click() { rt::raiseControlEvent(unit_, 0); }
    const void* skin() const { return skin_; }

private:
    rt::UnitRef unit_;
    const void* skin_;
    HWND hwnd_ = nullptr;
    int number_ = 0;
};

// Each call makes one new control object; the runtime deletes it after the window is destroyed.
rt::Control* makeTestBox(const rt::ControlSite& site) { return new TestBox(site); }
// Always fails, to test a load that cannot make one of its controls.
rt::Control* refuse(const rt::ControlSite&) {
    log.push_back("refused");
    return nullptr;
}
constexpr rt::ControlKind kTestBox{"TestBox", makeTestBox};
constexpr rt::ControlKind kBroken{"Broken", refuse};

void onOkClicked() { log.push_back("ok clicked"); }
void onOkPressed() { log.push_back("ok pressed"); }
void onLabelClicked() { log.push_back("label clicked"); }

// Pairs of event number and handler; the OK button binds events 0 and 4, so event 3 has no
// handler.
constexpr rt::EventBinding kOkEvents[] = {{0, onOkClicked}, {4, onOkPressed}};
constexpr rt::EventBinding kLabelEvents[] = {{0, onLabelClicked}};
constexpr int kSkin = 1234;
// Controls are numbered from 1 in this order: button 1, first label 2, second label 3; the last
// binds no events.
constexpr rt::ControlTemplate kControls[] = {
    {"按钮EX_确定", &kTestBox, {10, 20, 80, 24}, "确定", &kSkin, kOkEvents},
    {"标签EX1", &kTestBox, {100, 20, 60, 16}, "版本：4.0", nullptr, kLabelEvents},
    {"标签EX2", &kTestBox, {100, 50, 60, 16}, nullptr, nullptr, {}},
};

// The created handler already finds the controls and their initial texts.
std::string textAtCreation;
// Declared ahead because kWindow's event table needs it while its body needs kWindow.
void onCreated();

constexpr rt::EventBinding kWindowEvents[] = {{rt::EventCreated, onCreated}};
// Id 81 is the window number in every UnitRef of this window; control 0 stands for the window
// itself.
constexpr rt::WindowTemplate kWindow{
    .id = 81, .caption = "controls", .rect = {80, 80, 300, 200}, .style = WS_POPUP | WS_CLIPCHILDREN,
    .exStyle = 0, .background = 0, .events = kWindowEvents, .controls = kControls,
};
// Runs on the created event; reading the label here shows controls are made and filled before the
// handler runs.
void onCreated() {
    rt::TextValue text = rt::readControlText(kWindow, "标签EX1", 8);
    textAtCreation = text ? text : "(none)";
    rt::release(text);
}

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        log.clear();
        textAtCreation.clear();
    }
    // Destroying the window also deletes its controls, so each test starts with none loaded.
    void TearDown() override {
        if (HWND hwnd = rt::windowHandle(kWindow)) DestroyWindow(hwnd);
    }
};

TEST_F(Controls, MadeFromTheTemplateBeforeCreated) {
    ASSERT_EQ(rt::loadWindow(kWindow, nullptr, false).window, 81);
    EXPECT_EQ(log, (std::vector<std::string>{"made 按钮EX_确定", "made 标签EX1", "made 标签EX2"}));
    EXPECT_EQ(textAtCreation, "版本：4.0");

    rt::UnitRef ok = rt::findControl(kWindow, "按钮EX_确定");
    EXPECT_EQ(ok.window, 81);
    EXPECT_EQ(ok.control, 1);
    EXPECT_EQ(rt::findControl(kWindow, "标签EX2").control, 3);
    // A prefix does not match; a failed lookup gives control 0.
    EXPECT_EQ(rt::findControl(kWindow, "标签EX").control, 0);   // names compare in full
    // Window 82 is not loaded, so the lookup gives control 0.
    EXPECT_EQ(rt::findControl(rt::UnitRef{82, 0}, "标签EX1").control, 0);

    // The factory got its parent, rectangle and skin data.
    HWND child = rt::windowHandle(ok);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(GetParent(child), rt::windowHandle(kWindow));
    RECT rect;
    GetWindowRect(child, &rect);
    // Converts screen coordinates to the parent's client area: with the template's {10, 20, 80,
    // 24}, right is 10 + 80 = 90 and bottom 20 + 24 = 44.
    MapWindowPoints(nullptr, rt::windowHandle(kWindow), reinterpret_cast<POINT*>(&rect), 2);
    EXPECT_EQ(rect.left, 10);
    EXPECT_EQ(rect.top, 20);
    EXPECT_EQ(rect.right, 90);
    EXPECT_EQ(rect.bottom, 44);
    // The skin pointer reaches the control as the template's own address.
    EXPECT_EQ(static_cast<TestBox*>(rt::controlObject(ok))->skin(), &kSkin);
}

TEST_F(Controls, PropertiesByNumberThroughTheControl) {
    rt::loadWindow(kWindow, nullptr, false);
    // The value kind follows the argument: a text here, integers below.
    EXPECT_TRUE(rt::writeControlProperty(kWindow, "按钮EX_确定", 8, "立即体验"));
    rt::TextValue caption = rt::readControlText(kWindow, "按钮EX_确定", 8);
    ASSERT_NE(caption, nullptr);
    EXPECT_STREQ(caption, "立即体验");
    rt::release(caption);

    EXPECT_TRUE(rt::writeControlProperty(kWindow, "标签EX2", 9, 415));
    EXPECT_EQ(rt::readControlInt(kWindow, "标签EX2", 9), 415);
    // Reading through the UnitRef gives the same value as by name.
    EXPECT_EQ(rt::readProperty(rt::findControl(kWindow, "标签EX2"), 9), 415);   // by reference
    // The first label was never written, so its own number is still 0.
    EXPECT_EQ(rt::readControlInt(kWindow, "标签EX1", 9), 0);                    // its own value

    // Wrong kinds, missing properties and missing controls change nothing.
    EXPECT_FALSE(rt::writeControlProperty(kWindow, "标签EX2", 9, "text"));
    EXPECT_FALSE(rt::writeControlProperty(kWindow, "标签EX2", 8, 3));
    EXPECT_FALSE(rt::writeControlProperty(kWindow, "标签EX2", 12, 1));
    EXPECT_FALSE(rt::writeControlProperty(kWindow, "不存在", 9, 1));
    EXPECT_EQ(rt::readControlInt(kWindow, "标签EX2", 9), 415);
    // A property the control does not report reads as kind None, as does an unknown control name.
    EXPECT_EQ(rt::readControlProperty(kWindow, "标签EX2", 12).kind, rt::ValueKind::None);
    // readControlText gives null when the property is an integer.
    EXPECT_EQ(rt::readControlText(kWindow, "标签EX2", 9), nullptr);   // an integer, not a text
    EXPECT_EQ(rt::readControlProperty(kWindow, "不存在", 8).kind, rt::ValueKind::None);
}

TEST_F(Controls, EventsReachTheHandlerBoundToThatControlAndEvent) {
    rt::loadWindow(kWindow, nullptr, false);
    // Reaches the TestBox behind a control so the test can raise its click directly.
    auto box = [](const char* name) { return static_cast<TestBox*>(rt::controlObject(rt::findControl(kWindow, name))); };
    // Cleared after loading so the three "made" entries do not appear below.
    log.clear();
    box("按钮EX_确定")->click();
    box("标签EX1")->click();
    box("标签EX2")->click();   // nothing bound
    EXPECT_TRUE(rt::raiseControlEvent(rt::findControl(kWindow, "按钮EX_确定"), 4));
    // false when no handler is bound to that event, or when the window has no control 9.
    EXPECT_FALSE(rt::raiseControlEvent(rt::findControl(kWindow, "按钮EX_确定"), 3));
    EXPECT_FALSE(rt::raiseControlEvent(rt::UnitRef{81, 9}, 0));
    // Only bound events reach a handler, in the order raised; the second label's click leaves no
    // trace.
    EXPECT_EQ(log, (std::vector<std::string>{"ok clicked", "label clicked", "ok pressed"}));
}

TEST_F(Controls, WindowMessagesAreOfferedToTheControls) {
    rt::loadWindow(kWindow, nullptr, false);
    HWND window = rt::windowHandle(kWindow);
    HWND label = rt::windowHandle(rt::findControl(kWindow, "标签EX1"));
    // 40 plus the first label's control number 2.
    EXPECT_EQ(SendMessageW(window, kAskControl, reinterpret_cast<WPARAM>(label), 0), 42);
    // No control claims a null wParam, so default handling returns 0.
    EXPECT_EQ(SendMessageW(window, kAskControl, 0, 0), 0);   // claimed by none: default handling
}

TEST_F(Controls, DeletedAfterTheirWindows) {
    rt::loadWindow(kWindow, nullptr, false);
    log.clear();
    DestroyWindow(rt::windowHandle(kWindow));
    // No entry says "window alive": each child window is gone before its control object is
    // deleted.
    EXPECT_EQ(log, (std::vector<std::string>{"deleted", "deleted", "deleted"}));
    // After destruction the unit no longer resolves to a control object.
    EXPECT_EQ(rt::controlObject(rt::UnitRef{81, 1}), nullptr);
}

TEST_F(Controls, AControlThatCannotBeMadeFailsTheLoad) {
    constexpr rt::ControlTemplate kWithBroken[] = {
        {"标签EX1", &kTestBox, {0, 0, 10, 10}, "a", nullptr, {}},
        {"坏的", &kBroken, {0, 0, 10, 10}, nullptr, nullptr, {}},
        {"标签EX2", &kTestBox, {0, 0, 10, 10}, "b", nullptr, {}},
    };
    // kWindow with the refusing control in the middle and no window events.
    rt::WindowTemplate broken = kWindow;
    broken.controls = kWithBroken;
    broken.events = {};
    EXPECT_EQ(rt::loadWindow(broken, nullptr, false).window, 0);
    // Loading stops at the refusing factory: the third control is never made and the one already
    // made is deleted.
    EXPECT_EQ(log, (std::vector<std::string>{"made 标签EX1", "refused", "deleted"}));
    // The failed load leaves no window for id 81.
    EXPECT_EQ(rt::windowHandle(kWindow), nullptr);
    // The template can be loaded once the fault is gone.
    EXPECT_EQ(rt::loadWindow(kWindow, nullptr, false).window, 81);
}

}  // namespace
