// Filling a text's placeholders (message_text.h). The text is walked byte by
// byte: a '%' is never the second byte of a double-byte character (those are
// 0x40 and above) nor a byte inside a UTF-8 character, so every '%' found is
// one.
#include "messages/message_text.h"

#include <cstring>

namespace {

struct Builder {
    MessageText* out;
    size_t used;
    size_t partStart;
    TextKind kind;
};

void AddPiece(Builder* b, const TextPiece& piece) {
    if (b->out->count < kMaxMessagePieces && piece.bytes[0] != '\0') {
        b->out->pieces[b->out->count++] = piece;
    }
}

// Ends the text's own part that is being written, as a piece.
void EndPart(Builder* b) {
    if (b->used == b->partStart) {
        return;
    }
    b->out->bytes[b->used++] = '\0';
    AddPiece(b, {b->out->bytes + b->partStart, b->kind});
    b->partStart = b->used;
}

void Put(Builder* b, char c) {
    // The texts are the program's own and fit; the last byte is kept for
    // the NUL of the last part.
    if (b->used + 2 < kMessageTextSize) {
        b->out->bytes[b->used++] = c;
    }
}

}  // namespace

void FillPlaceholders(const TextPiece& text, const TextPiece* args, int argCount,
                      MessageText* out) {
    out->count = 0;
    Builder b = {out, 0, 0, text.kind};
    int next = 0;
    const char* p = text.bytes;
    while (*p != '\0') {
        if (p[0] != '%') {
            Put(&b, *p++);
            continue;
        }
        if (p[1] == '%') {
            Put(&b, '%');
            p += 2;
            continue;
        }
        int number = -1;
        const char* after = p + 1;
        if (*after == 's') {
            number = next;
            after += 1;
        } else if (*after >= '1' && *after <= '9' && after[1] == '$' && after[2] == 's') {
            number = *after - '1';
            after += 3;
        }
        if (number < 0) {
            Put(&b, *p++);
            continue;
        }
        EndPart(&b);
        if (number < argCount) {
            AddPiece(&b, args[number]);
        }
        next = number + 1;
        p = after;
    }
    EndPart(&b);
}

void BuildMessageText(TextId id, const TextPiece* args, int argCount, MessageText* out) {
    FillPlaceholders(ProgramText(id), args, argCount, out);
}

MessageAnswer ShowTextMessage(WindowHandle owner, const char* caption, MessageKind kind, TextId id,
                              const TextPiece* args, int argCount) {
    MessageText text;
    BuildMessageText(id, args, argCount, &text);
    return ShowMessage(owner, text.pieces, text.count, caption, kind);
}
