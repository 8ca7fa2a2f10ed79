// The start-up yardstick of the benchmark: a bare program that starts GDI+, draws one line of text
// and presents a 520x380 layered window, then waits in its message loop until it is closed.
#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

namespace gp = Gdiplus::DllExports;

namespace {

constexpr int kWidth = 520, kHeight = 380;

LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// One line of text on an opaque background, drawn by GDI+ into the DIB section selected into `dc`.
void drawPicture(HDC dc) {
    Gdiplus::GpGraphics* graphics = nullptr;
    if (gp::GdipCreateFromHDC(dc, &graphics) != Gdiplus::Ok) return;
    gp::GdipGraphicsClear(graphics, 0xFF2E6DB4);
    Gdiplus::GpFontFamily* family = nullptr;
    // The face the installer's own windows use; a system face when it is missing.
    if (gp::GdipCreateFontFamilyFromName(L"Tahoma", nullptr, &family) != Gdiplus::Ok)
        gp::GdipGetGenericFontFamilySansSerif(&family);
    Gdiplus::GpFont* font = nullptr;
    Gdiplus::GpSolidFill* brush = nullptr;
    if (family && gp::GdipCreateFont(family, 12.0f, Gdiplus::FontStyleRegular, Gdiplus::UnitPoint, &font) ==
                      Gdiplus::Ok) {
        gp::GdipCreateSolidFill(0xFFFFFFFF, &brush);
        const Gdiplus::RectF layout{20, 170, kWidth - 40, 40};
        gp::GdipDrawString(graphics, L"Qorvane bare window: one line of text", -1, font, &layout, nullptr, brush);
        gp::GdipDeleteBrush(brush);
        gp::GdipDeleteFont(font);
    }
    if (family) gp::GdipDeleteFontFamily(family);
    gp::GdipFlush(graphics, Gdiplus::FlushIntentionSync);
    gp::GdipDeleteGraphics(graphics);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
    ULONG_PTR token = 0;
    Gdiplus::GdiplusStartupInput input;
    if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 1;

    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = windowProcedure;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.lpszClassName = L"QorvBareWindow";
    RegisterClassExW(&windowClass);
    HWND window = CreateWindowExW(WS_EX_LAYERED, windowClass.lpszClassName, L"Bare GDI+ window", WS_POPUP,
                                  50, 50, kWidth, kHeight, nullptr, nullptr, instance, nullptr);
    if (!window) return 1;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kWidth;
    info.bmiHeader.biHeight = kHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    HGDIOBJ old = SelectObject(dc, bitmap);
    drawPicture(dc);

    SIZE size{kWidth, kHeight};
    POINT source{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UpdateLayeredWindow(window, nullptr, nullptr, &size, dc, &source, 0, &blend, ULW_ALPHA);
    ShowWindow(window, SW_SHOW);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    Gdiplus::GdiplusShutdown(token);
    return 0;
}
