// Painting the form's parts. A panel is a raised bevel with its caption
// centred, a label left-aligned text, an image its icon at its own size.
#include "form/win32/form_parts.h"

#include <cstring>
#include <initializer_list>

namespace {

const char kImageClass[] = "TImage";
const char kPanelClass[] = "TPanel";
const char kLabelClass[] = "TLabel";

void PaintText(HWND part, HDC dc, RECT area, UINT format, HFONT font) {
    char text[256];
    GetWindowTextA(part, text, sizeof(text));
    HGDIOBJ previous = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    DrawTextA(dc, text, -1, &area, format | DT_NOPREFIX);
    SelectObject(dc, previous);
}

void Paint(HWND part, const FormLook& data) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(part, &paint);
    RECT area;
    GetClientRect(part, &area);
    FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));
    char partClass[16];
    GetClassNameA(part, partClass, sizeof(partClass));
    if (std::strcmp(partClass, kImageClass) == 0) {
        DrawIconEx(dc, 0, 0, data.icon, area.right, area.bottom, 0, nullptr, DI_NORMAL);
    } else if (std::strcmp(partClass, kPanelClass) == 0) {
        DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT);
        PaintText(part, dc, area, DT_CENTER | DT_VCENTER | DT_SINGLELINE, data.font);
    } else {
        PaintText(part, dc, area, DT_LEFT | DT_TOP | DT_SINGLELINE, data.font);
    }
    EndPaint(part, &paint);
}

LRESULT CALLBACK PartProc(HWND part, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* data = reinterpret_cast<FormLook*>(GetWindowLongPtrA(part, GWLP_USERDATA));
    switch (message) {
        case WM_NCCREATE: {
            auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
            SetWindowLongPtrA(part, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            break;
        }
        case WM_GETFONT:
            return data != nullptr ? reinterpret_cast<LRESULT>(data->font) : 0;
        case WM_PAINT:
            if (data != nullptr) {
                Paint(part, *data);
                return 0;
            }
            break;
        default:
            break;
    }
    return DefWindowProcA(part, message, wParam, lParam);
}

}  // namespace

bool RegisterFormParts(HINSTANCE instance) {
    for (const char* name : {kImageClass, kPanelClass, kLabelClass}) {
        WNDCLASSEXA partClass = {};
        partClass.cbSize = sizeof(partClass);
        partClass.lpfnWndProc = PartProc;
        partClass.hInstance = instance;
        partClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
        partClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        partClass.lpszClassName = name;
        if (RegisterClassExA(&partClass) == 0) {
            return false;
        }
    }
    return true;
}

HWND CreateFormPart(HWND form, const char* partClass, int id, RECT place, const char* text,
                    const FormLook* look) {
    return CreateWindowExA(0, partClass, text, WS_CHILD | WS_VISIBLE, place.left, place.top,
                           place.right - place.left, place.bottom - place.top, form,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(form, GWLP_HINSTANCE)),
                           const_cast<FormLook*>(look));
}
