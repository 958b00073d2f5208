// Desktop dialogs through GTK 3 (desktop_dialog.h), loaded with dlopen at the
// first dialog. The few functions used are declared here from GTK's
// documented interface (pointers to its objects stay opaque), so building
// Pondel needs no GTK at all, and a system without it falls back to the
// terminal. The text is the Windows dialog's: the program's texts and the
// outside texts (with their control characters escaped, as on a terminal),
// converted to UTF-8, and shown as plain text, never as markup, wrapped
// inside words where a word (a long path) is wider than the dialog may be.
// The display is asked first whether it answers (display_answer.h): GTK
// would wait for ever for one that does not.
#include "platform/posix/actions/desktop_dialog.h"

#include <dlfcn.h>
#include <langinfo.h>

#include <cstdlib>
#include <cstring>

#include "platform/posix/actions/display_answer.h"
#include "platform/posix/reads/terminal_text.h"

namespace {

// GTK's values of its enumerations, as its interface documents them.
const int kGtkDialogModal = 1;
const int kGtkMessageWarning = 1;
const int kGtkMessageError = 3;
const int kGtkButtonsOk = 1;
const int kGtkButtonsYesNo = 4;
const int kGtkButtonsOkCancel = 5;
const int kGtkResponseOk = -5;
const int kGtkResponseCancel = -6;
const int kGtkResponseYes = -8;
const int kGtkResponseNo = -9;
const int kGtkWindowPositionCenter = 1;
const int kPangoWrapWordChar = 2;

// GLib's list, as its interface documents the structure.
struct GList {
    void* data;
    GList* next;
    GList* prev;
};

struct Gtk {
    int (*initCheck)(int* argc, char*** argv);
    void* (*messageDialogNew)(void* parent, int flags, int type, int buttons, const char* format,
                              ...);
    void (*setTitle)(void* window, const char* title);
    void (*setKeepAbove)(void* window, int setting);
    void (*setPosition)(void* window, int position);
    void (*setDefaultResponse)(void* dialog, int response);
    void* (*widgetForResponse)(void* dialog, int response);
    void (*grabFocus)(void* widget);
    int (*run)(void* dialog);
    void (*destroy)(void* widget);
    int (*eventsPending)();
    int (*mainIteration)();
    void* (*messageArea)(void* dialog);
    GList* (*children)(void* container);
    void (*freeList)(GList* list);
    unsigned long (*labelType)();
    int (*isInstanceOf)(void* instance, unsigned long type);
    void (*setLineWrapMode)(void* label, int mode);
    // Optional (GTK 3.10 and later): which of its backends GDK may use.
    void (*allowBackends)(const char* backends);
};

enum GtkState { kGtkNotTried, kGtkReady, kGtkMissing };

GtkState gtkState = kGtkNotTried;
Gtk gtk;

template <typename Function>
bool Find(void* library, const char* name, Function* function) {
    *function = reinterpret_cast<Function>(dlsym(library, name));
    return *function != nullptr;
}

bool LoadGtk() {
    if (gtkState != kGtkNotTried) {
        return gtkState == kGtkReady;
    }
    gtkState = kGtkMissing;
    // A display that does not answer gets no dialog for the rest of the run:
    // each would wait for it again.
    const DisplayAnswer display = AskDisplay();
    if (display == kNoDisplayAnswers) {
        return false;
    }
    void* library = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
        return false;
    }
    const bool found =
        Find(library, "gtk_init_check", &gtk.initCheck) &&
        Find(library, "gtk_message_dialog_new", &gtk.messageDialogNew) &&
        Find(library, "gtk_window_set_title", &gtk.setTitle) &&
        Find(library, "gtk_window_set_keep_above", &gtk.setKeepAbove) &&
        Find(library, "gtk_window_set_position", &gtk.setPosition) &&
        Find(library, "gtk_dialog_set_default_response", &gtk.setDefaultResponse) &&
        Find(library, "gtk_dialog_get_widget_for_response", &gtk.widgetForResponse) &&
        Find(library, "gtk_widget_grab_focus", &gtk.grabFocus) &&
        Find(library, "gtk_dialog_run", &gtk.run) &&
        Find(library, "gtk_widget_destroy", &gtk.destroy) &&
        Find(library, "gtk_events_pending", &gtk.eventsPending) &&
        Find(library, "gtk_main_iteration", &gtk.mainIteration) &&
        Find(library, "gtk_message_dialog_get_message_area", &gtk.messageArea) &&
        Find(library, "gtk_container_get_children", &gtk.children) &&
        Find(library, "g_list_free", &gtk.freeList) &&
        Find(library, "gtk_label_get_type", &gtk.labelType) &&
        Find(library, "g_type_check_instance_is_a", &gtk.isInstanceOf) &&
        Find(library, "gtk_label_set_line_wrap_mode", &gtk.setLineWrapMode);
    // Only the X server answered: GDK must not try a Wayland compositor
    // first, which would wait for ever.
    if (found && display == kX11Answers &&
        Find(library, "gdk_set_allowed_backends", &gtk.allowBackends)) {
        gtk.allowBackends("x11");
    }
    // GTK stays loaded: the library cannot be unloaded once initialised.
    if (found && gtk.initCheck(nullptr, nullptr) != 0) {
        gtkState = kGtkReady;
    }
    return gtkState == kGtkReady;
}

// A text that grows as converted bytes arrive, NUL-terminated; bytes null
// once the memory could not be had.
struct GrowingText {
    char* bytes;
    size_t length;
    size_t size;
};

void Append(void* context, const char* bytes, size_t size) {
    GrowingText* text = static_cast<GrowingText*>(context);
    if (text->bytes == nullptr) {
        return;
    }
    if (text->length + size + 1 > text->size) {
        size_t grown = (text->length + size + 1) * 2;
        char* moved = static_cast<char*>(std::realloc(text->bytes, grown));
        if (moved == nullptr) {
            std::free(text->bytes);
            text->bytes = nullptr;
            return;
        }
        text->bytes = moved;
        text->size = grown;
    }
    std::memcpy(text->bytes + text->length, bytes, size);
    text->length += size;
    text->bytes[text->length] = '\0';
}

GrowingText EmptyText() {
    GrowingText text = {static_cast<char*>(std::malloc(64)), 0, 64};
    if (text.bytes != nullptr) {
        text.bytes[0] = '\0';
    }
    return text;
}

// An outside text as it would show on a terminal, then in UTF-8.
void AppendOutsideText(GrowingText* out, const char* text) {
    GrowingText shown = EmptyText();
    ShowOutsideText(text, Append, &shown);
    if (shown.bytes != nullptr) {
        ConvertText(shown.bytes, nl_langinfo(CODESET), "UTF-8", "?", Append, out);
    } else {
        std::free(out->bytes);
        out->bytes = nullptr;
    }
    std::free(shown.bytes);
}

void AppendPiece(GrowingText* out, const TextPiece& piece) {
    if (IsProgramText(piece.kind)) {
        ConvertText(piece.bytes, ProgramTextCharset(piece.kind), "UTF-8", "?", Append, out);
    } else {
        AppendOutsideText(out, piece.bytes);
    }
}

struct DialogForm {
    int messageType;
    int buttons;
    int defaultResponse;
};

DialogForm FormOf(MessageKind kind) {
    switch (kind) {
        case kQuestionYesNo:
            return {kGtkMessageWarning, kGtkButtonsYesNo, kGtkResponseYes};
        case kStopOkCancel:
            return {kGtkMessageError, kGtkButtonsOkCancel, kGtkResponseOk};
        default:
            return {kGtkMessageWarning, kGtkButtonsOk, kGtkResponseOk};
    }
}

// GTK's response as the Windows dialog's answer: Escape and the window's
// close button give the answer Escape gives there.
MessageAnswer AnswerOf(int response, MessageKind kind) {
    switch (response) {
        case kGtkResponseYes:
            return kAnswerYes;
        case kGtkResponseNo:
            return kAnswerNo;
        case kGtkResponseOk:
            return kAnswerOk;
        case kGtkResponseCancel:
            return kAnswerCancel;
        default:
            return kind == kQuestionYesNo  ? kAnswerNo
                   : kind == kStopOkCancel ? kAnswerCancel
                                           : kAnswerOk;
    }
}

// A message dialog wraps its text at blanks; a path of a few hundred
// characters without one would make it wider than the screen.
void WrapInsideWords(void* dialog) {
    void* area = gtk.messageArea(dialog);
    if (area == nullptr) {
        return;
    }
    GList* children = gtk.children(area);
    for (GList* child = children; child != nullptr; child = child->next) {
        if (gtk.isInstanceOf(child->data, gtk.labelType()) != 0) {
            gtk.setLineWrapMode(child->data, kPangoWrapWordChar);
        }
    }
    gtk.freeList(children);
}

}  // namespace

bool ShowDesktopDialog(const TextPiece* pieces, int pieceCount, const char* caption,
                       MessageKind kind, MessageAnswer* answer) {
    if (!LoadGtk()) {
        return false;
    }
    GrowingText text = EmptyText();
    for (int i = 0; i < pieceCount; ++i) {
        AppendPiece(&text, pieces[i]);
    }
    GrowingText title = EmptyText();
    AppendOutsideText(&title, caption);
    const DialogForm form = FormOf(kind);
    // The text goes in as an argument of "%s", so no byte of it is a format
    // or markup of GTK's.
    void* dialog = text.bytes != nullptr && title.bytes != nullptr
                       ? gtk.messageDialogNew(nullptr, kGtkDialogModal, form.messageType,
                                              form.buttons, "%s", text.bytes)
                       : nullptr;
    if (dialog != nullptr) {
        gtk.setTitle(dialog, title.bytes);
    }
    std::free(text.bytes);
    std::free(title.bytes);
    if (dialog == nullptr) {
        return false;
    }
    WrapInsideWords(dialog);
    gtk.setKeepAbove(dialog, 1);
    gtk.setPosition(dialog, kGtkWindowPositionCenter);
    gtk.setDefaultResponse(dialog, form.defaultResponse);
    void* defaultButton = gtk.widgetForResponse(dialog, form.defaultResponse);
    if (defaultButton != nullptr) {
        gtk.grabFocus(defaultButton);
    }
    *answer = AnswerOf(gtk.run(dialog), kind);
    gtk.destroy(dialog);
    // The window goes away now, not when the program ends.
    while (gtk.eventsPending() != 0) {
        gtk.mainIteration();
    }
    return true;
}
