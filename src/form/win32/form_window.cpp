// Making the main form's window: its class, its frame centred on the desktop,
// the font, the icon and the three parts, all scaled to the screen's dots per
// inch. The form calls this once, when its window is first needed.
#include "form/win32/main_form.h"

#include "form/win32/resources/resource_ids.h"
#include "text/fixed_texts.h"

namespace {

const char kFormClass[] = "TForm1";
const char kFormCaption[] = "Pondel";
const DWORD kFormStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
const DWORD kFormExStyle = WS_EX_TOPMOST;
const wchar_t kFontFace[] = L"ＭＳ Ｐゴシック";
const int kFontHeight = -12;

// The layout at 96 dots per inch: client area, then each part: the icon
// (Image1), the title (Panel1) and the copyright line (Label1).
const SIZE kClientSize = {279, 97};
const RECT kIconPlace = {16, 24, 16 + 32, 24 + 32};
const RECT kTitlePlace = {64, 24, 64 + 193, 24 + 33};
const RECT kCopyrightPlace = {72, 64, 72 + 176, 64 + 12};
enum PartId { kIconPart = 1, kTitlePart = 2, kCopyrightPart = 3 };

// The program declares itself DPI aware, so it scales its own layout.
int ScreenDpi() {
    HDC screen = GetDC(nullptr);
    int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return dpi > 0 ? dpi : 96;
}

RECT Scaled(RECT place, int dpi) {
    return {MulDiv(place.left, dpi, 96), MulDiv(place.top, dpi, 96), MulDiv(place.right, dpi, 96),
            MulDiv(place.bottom, dpi, 96)};
}

}  // namespace

bool TForm1::CreateWindowAndParts() {
    int dpi = ScreenDpi();
    look_.icon = static_cast<HICON>(LoadImageA(instance_, MAKEINTRESOURCEA(IDI_PONDEL), IMAGE_ICON,
                                               MulDiv(32, dpi, 96), MulDiv(32, dpi, 96), 0));
    look_.font = CreateFontW(MulDiv(kFontHeight, dpi, 96), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                             SHIFTJIS_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, kFontFace);
    WNDCLASSEXA formClass = {};
    formClass.cbSize = sizeof(formClass);
    formClass.lpfnWndProc = WindowProc;
    formClass.hInstance = instance_;
    formClass.hIcon = look_.icon;
    formClass.hIconSm = static_cast<HICON>(LoadImageA(instance_, MAKEINTRESOURCEA(IDI_PONDEL),
                                                      IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                      GetSystemMetrics(SM_CYSMICON), 0));
    formClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    formClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    formClass.lpszClassName = kFormClass;
    if (RegisterClassExA(&formClass) == 0 || !RegisterFormParts(instance_)) {
        return false;
    }

    RECT frame = {0, 0, MulDiv(kClientSize.cx, dpi, 96), MulDiv(kClientSize.cy, dpi, 96)};
    AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
    int width = frame.right - frame.left;
    int height = frame.bottom - frame.top;
    // Centred on the desktop.
    int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    if (CreateWindowExA(kFormExStyle, kFormClass, kFormCaption, kFormStyle, left, top, width,
                        height, nullptr, nullptr, instance_, this) == nullptr) {
        return false;
    }
    SendMessageA(window_, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(formClass.hIcon));
    SendMessageA(window_, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(formClass.hIconSm));
    image1_ = CreateFormPart(window_, "TImage", kIconPart, Scaled(kIconPlace, dpi), "", &look_);
    panel1_ = CreateFormPart(window_, "TPanel", kTitlePart, Scaled(kTitlePlace, dpi),
                             kApplicationTitle, &look_);
    label1_ = CreateFormPart(window_, "TLabel", kCopyrightPart, Scaled(kCopyrightPlace, dpi),
                             kCopyrightLine, &look_);
    return image1_ != nullptr && panel1_ != nullptr && label1_ != nullptr;
}

void TForm1::DestroyWindowAndLook() {
    if (window_ != nullptr) {
        // Unhooked first: this is no closing by the user, so it must not post
        // the quit request that would end a later dialog at once.
        HWND window = window_;
        window_ = nullptr;
        SetWindowLongPtrA(window, GWLP_USERDATA, 0);
        DestroyWindow(window);
    }
    if (look_.font != nullptr) {
        DeleteObject(look_.font);
        look_.font = nullptr;
    }
}
